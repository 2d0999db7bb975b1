#version 150 core

// A rock: its picture, normal-mapped and lit, tinted a little warmer or
// cooler per rock (uEntityID). Glowing veins, where the picture is hot red or
// orange, smoulder slowly with the scene clock (uRuntime). Rocks hardly
// reflect.
in vec3 vEyePosition;
in vec3 vEyeNormal;
in vec3 vEyeTangent;
in vec2 vTexCoord;
in vec4 vClip;
in vec4 vPreviousClip;

uniform sampler2D uSamplerTexture;
uniform sampler2D uSamplerNormalTexture;
uniform vec4 uColor;
uniform float uRuntime;
uniform float uEntityID;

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
    float warmth = fract(uEntityID * 0.618034) - 0.5;
    albedo *= vec3(1.0 + 0.12 * warmth, 1.0, 1.0 - 0.12 * warmth);
    float hot = clamp((albedo.r - albedo.b) * 1.6 - 0.5, 0.0, 1.0);
    float smoulder = 0.6 + 0.4 * sin(uRuntime * 0.9 + uEntityID);
    vec3 glow = albedo * hot * smoulder * 1.5;
    fFragDataColor = vec4(shade(albedo, n, vEyePosition) + glow, 1.0);
    fFragDataEyeNormal = vec4(n, 0.08);
    fFragDataVelocity = vec4(velocityOf(vClip, vPreviousClip), 0.0, 1.0);
}
