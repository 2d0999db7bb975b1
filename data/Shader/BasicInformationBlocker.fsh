#version 150 core

// A blocker: its picture lit like any model, and the red of its stripes
// flashing by itself so it is seen from afar, also against a dark sky.
in vec3 vEyePosition;
in vec3 vEyeNormal;
in vec3 vEyeTangent;
in vec2 vTexCoord;
in vec4 vClip;
in vec4 vPreviousClip;
in float vFlash;

uniform sampler2D uSamplerTexture;
uniform sampler2D uSamplerNormalTexture;
uniform vec4 uColor;

out vec4 fFragDataEyeNormal;
out vec4 fFragDataColor;
out vec4 fFragDataVelocity;

vec3 shade(vec3 albedo, vec3 eyeNormal, vec3 eyePosition);
vec2 velocityOf(vec4 clip, vec4 previousClip);
vec3 applyNormalMap(vec3 eyeNormal, vec3 eyeTangent, vec3 texel);

void main()
{
    vec3 n = applyNormalMap(vEyeNormal, vEyeTangent, texture(uSamplerNormalTexture, vTexCoord).xyz);
    vec3 albedo = texture(uSamplerTexture, vTexCoord).rgb * uColor.rgb;
    // How much a texel is warning red rather than white or grey.
    float red = clamp((albedo.r - max(albedo.g, albedo.b)) * 2.0, 0.0, 1.0);
    vec3 glow = vec3(1.0, 0.12, 0.05) * red * (0.35 + 0.9 * vFlash);
    fFragDataColor = vec4(shade(albedo, n, vEyePosition) + glow, 1.0);
    fFragDataEyeNormal = vec4(n, 0.3);
    fFragDataVelocity = vec4(velocityOf(vClip, vPreviousClip), 0.0, 1.0);
}
