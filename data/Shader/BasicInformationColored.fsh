#version 150 core

// A surface of one colour (uColor, its alpha kept for blended draws) over a
// texture, lit, or shining by itself with uGlow. The texture gives the light
// and dark of the surface, uColor its hue (a coloured picture does not mix its
// own hue in). The rim shines a little in the surface's colour, so coloured
// items stand out against the dark sky.
in vec3 vEyePosition;
in vec3 vEyeNormal;
in vec2 vTexCoord;
in vec4 vClip;
in vec4 vPreviousClip;

uniform sampler2D uSamplerTexture;
uniform vec4 uColor;
uniform float uGlow;

out vec4 fFragDataEyeNormal;
out vec4 fFragDataColor;
out vec4 fFragDataVelocity;

vec3 shade(vec3 albedo, vec3 eyeNormal, vec3 eyePosition);
vec2 velocityOf(vec4 clip, vec4 previousClip);
vec3 unitOr(vec3 v, vec3 fallback);

void main()
{
    vec3 n = unitOr(vEyeNormal, vec3(0.0, 0.0, 1.0));
    vec4 texel = texture(uSamplerTexture, vTexCoord);
    vec3 albedo = max(texel.r, max(texel.g, texel.b)) * uColor.rgb;
    vec3 lit = shade(albedo, n, vEyePosition);
    float rim = pow(1.0 - abs(dot(n, unitOr(-vEyePosition, n))), 2.0);
    vec3 colour = mix(lit, albedo * 1.4, clamp(uGlow, 0.0, 1.0)) + uColor.rgb * rim * 0.35;
    fFragDataColor = vec4(colour, uColor.a * texel.a);
    fFragDataEyeNormal = vec4(n, 1.0);
    fFragDataVelocity = vec4(velocityOf(vClip, vPreviousClip), 0.0, 1.0);
}
