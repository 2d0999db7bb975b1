#version 150 core

// The black item, a twisted star: it breathes with uElapsedTime.
in vec3 aPosition;
in vec3 aNormal;
in vec2 aTexCoord;

uniform mat4 uModelViewProjectionMatrix;
uniform mat4 uModelViewMatrix;
uniform mat4 uPreviousModelViewProjectionMatrix;
uniform mat3 uNormalMatrix;
uniform float uElapsedTime;

out vec3 vEyePosition;
out vec3 vEyeNormal;
out vec3 vModelPosition;
out vec2 vTexCoord;
out vec4 vClip;
out vec4 vPreviousClip;

void main()
{
    float breath = 1.0 + 0.08 * sin(uElapsedTime * 4.0);
    vec4 position = vec4(aPosition * breath, 1.0);
    vEyePosition = (uModelViewMatrix * position).xyz;
    vEyeNormal = uNormalMatrix * aNormal;
    vModelPosition = aPosition;
    vTexCoord = aTexCoord;
    vClip = uModelViewProjectionMatrix * position;
    // The breathing is not motion: no smear from it.
    vPreviousClip = uPreviousModelViewProjectionMatrix * position;
    gl_Position = vClip;
}
