#version 150 core

// Background asteroids and the stargate. The rocks share a few models; each
// one swells and dents its surface by a pattern seeded with uEntityID, so no
// two look alike. The pattern depends on the model-space position only, so
// the three levels of detail of one rock match while they cross-fade.
in vec3 aPosition;
in vec3 aNormal;
in vec2 aTexCoord;
in vec3 aTangent;

uniform mat4 uModelViewProjectionMatrix;
uniform mat4 uModelViewMatrix;
uniform mat4 uPreviousModelViewProjectionMatrix;
uniform mat3 uNormalMatrix;
uniform float uEntityID;

out vec3 vEyePosition;
out vec3 vEyeNormal;
out vec3 vEyeTangent;
out vec2 vTexCoord;
out vec4 vClip;
out vec4 vPreviousClip;

float lumps(vec3 p, vec3 phase)
{
    return sin(p.x * 2.1 + phase.x) * sin(p.y * 1.7 + phase.y) * sin(p.z * 2.3 + phase.z) +
           0.5 * sin(p.x * 4.3 + phase.y) * sin(p.z * 3.9 + phase.x);
}

void main()
{
    vec3 phase = fract(vec3(0.1234, 0.4567, 0.7891) * (uEntityID + 1.0) * 7.31) * 6.2832;
    vec4 position = vec4(aPosition * (1.0 + 0.12 * lumps(aPosition, phase)), 1.0);
    vEyePosition = (uModelViewMatrix * position).xyz;
    vEyeNormal = uNormalMatrix * aNormal;
    vEyeTangent = uNormalMatrix * aTangent;
    vTexCoord = aTexCoord;
    vClip = uModelViewProjectionMatrix * position;
    vPreviousClip = uPreviousModelViewProjectionMatrix * position;
    gl_Position = vClip;
}
