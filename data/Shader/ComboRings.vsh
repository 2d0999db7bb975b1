#version 150 core

// The combo display's rings, signs and time bar, placed in camera space.
in vec3 aPosition;
in vec3 aNormal;

uniform mat4 uModelViewProjectionMatrix;
uniform mat4 uModelViewMatrix;
uniform mat4 uPreviousModelViewProjectionMatrix;
uniform mat3 uNormalMatrix;

out vec3 vEyePosition;
out vec3 vEyeNormal;
out vec4 vClip;
out vec4 vPreviousClip;

void main()
{
    vec4 position = vec4(aPosition, 1.0);
    vEyePosition = (uModelViewMatrix * position).xyz;
    vEyeNormal = uNormalMatrix * aNormal;
    vClip = uModelViewProjectionMatrix * position;
    vPreviousClip = uPreviousModelViewProjectionMatrix * position;
    gl_Position = vClip;
}
