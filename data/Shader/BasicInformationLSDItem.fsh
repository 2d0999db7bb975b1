#version 150 core

// The black item shimmers: its colours run through the rainbow with
// uElapsedTime, and it shines by itself, with a white sheen at its rim.
in vec3 vEyePosition;
in vec3 vEyeNormal;
in vec3 vModelPosition;
in vec2 vTexCoord;
in vec4 vClip;
in vec4 vPreviousClip;

uniform sampler2D uSamplerTexture;
uniform vec4 uColor;
uniform float uElapsedTime;

out vec4 fFragDataEyeNormal;
out vec4 fFragDataColor;
out vec4 fFragDataVelocity;

vec3 shade(vec3 albedo, vec3 eyeNormal, vec3 eyePosition);
vec2 velocityOf(vec4 clip, vec4 previousClip);
vec3 unitOr(vec3 v, vec3 fallback);

vec3 hueColour(float hue)
{
    return clamp(abs(fract(hue + vec3(0.0, 2.0 / 3.0, 1.0 / 3.0)) * 6.0 - 3.0) - 1.0, 0.0, 1.0);
}

void main()
{
    vec3 n = unitOr(vEyeNormal, vec3(0.0, 0.0, 1.0));
    // A rainbow that swirls about the star's axis and runs outwards with the
    // time; the picture only adds its light and dark streaks, so the colours
    // stay full however small the star is on screen.
    // On the star's axis there is no way around it.
    float around = dot(vModelPosition.xy, vModelPosition.xy) > 1e-12
                       ? atan(vModelPosition.y, vModelPosition.x) / 6.2832
                       : 0.0;
    float hue = around + length(vModelPosition.xy) * 0.7 - uElapsedTime * 0.6;
    vec3 streaks = texture(uSamplerTexture, vTexCoord).rgb;
    float detail = 0.75 + 0.25 * max(streaks.r, max(streaks.g, streaks.b));
    vec3 albedo = hueColour(hue) * detail * uColor.rgb;
    float rim = pow(1.0 - abs(dot(n, unitOr(-vEyePosition, n))), 2.0);
    vec3 lit = shade(albedo, n, vEyePosition);
    fFragDataColor = vec4(mix(lit, albedo * 1.3, 0.55) + vec3(rim * 0.6), 1.0);
    fFragDataEyeNormal = vec4(n, 0.4);
    fFragDataVelocity = vec4(velocityOf(vClip, vPreviousClip), 0.0, 1.0);
}
