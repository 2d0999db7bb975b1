#version 150 core

// The black item shimmers: its rainbow spiral turns and its colours run
// through the hues with uElapsedTime, and it shines by itself, brightest at
// its rim.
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

// Turns a colour about the grey axis by angle (radians).
vec3 hueTurn(vec3 c, float angle)
{
    const vec3 k = vec3(0.57735);
    float cosA = cos(angle);
    return c * cosA + cross(k, c) * sin(angle) + k * dot(k, c) * (1.0 - cosA);
}

void main()
{
    vec3 n = normalize(vEyeNormal);
    float a = uElapsedTime * 1.5;
    vec2 centred = vTexCoord - 0.5;
    vec2 turned = mat2(cos(a), sin(a), -sin(a), cos(a)) * centred + 0.5;
    vec3 spiral = texture(uSamplerTexture, turned).rgb;
    vec3 albedo = clamp(hueTurn(spiral, uElapsedTime * 2.0 + length(vModelPosition) * 3.0), 0.0, 1.0) * uColor.rgb;
    float rim = pow(1.0 - abs(dot(n, normalize(-vEyePosition))), 2.0);
    vec3 lit = shade(albedo, n, vEyePosition);
    fFragDataColor = vec4(mix(lit, albedo * 1.3, 0.55) + albedo * rim * 0.8, 1.0);
    fFragDataEyeNormal = vec4(n, 0.4);
    fFragDataVelocity = vec4(velocityOf(vClip, vPreviousClip), 0.0, 1.0);
}
