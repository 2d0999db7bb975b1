#version 150 core

// A textured, normal-mapped surface. uColor tints the texture; uGlow makes it
// shine by itself instead of taking the light (1: fully emissive).
in vec3 vEyePosition;
in vec3 vEyeNormal;
in vec3 vEyeTangent;
in vec2 vTexCoord;
in vec4 vClip;
in vec4 vPreviousClip;

uniform sampler2D uSamplerTexture;
uniform sampler2D uSamplerNormalTexture;
uniform vec4 uColor;
uniform float uGlow;

out vec4 fFragDataEyeNormal;
out vec4 fFragDataColor;
out vec4 fFragDataVelocity;

vec3 shade(vec3 albedo, vec3 eyeNormal, vec3 eyePosition);
vec2 velocityOf(vec4 clip, vec4 previousClip);
vec3 applyNormalMap(vec3 eyeNormal, vec3 eyeTangent, vec3 texel);

void main()
{
    vec3 n = applyNormalMap(vEyeNormal, vEyeTangent, texture(uSamplerNormalTexture, vTexCoord).xyz);
    vec4 texel = texture(uSamplerTexture, vTexCoord);
    vec3 albedo = texel.rgb * uColor.rgb;
    vec3 lit = shade(albedo, n, vEyePosition);
    fFragDataColor = vec4(mix(lit, albedo * 1.4, clamp(uGlow, 0.0, 1.0)), 1.0);
    fFragDataEyeNormal = vec4(n, 1.0);
    fFragDataVelocity = vec4(velocityOf(vClip, vPreviousClip), 0.0, 1.0);
}
