#version 150 core

// Models of the scene (ship, items, colour containers, grid planes): eye-space
// position, normal and tangent for the lighting, and this frame's and the
// previous frame's clip position for the velocity.
in vec3 aPosition;
in vec3 aNormal;
in vec2 aTexCoord;
in vec3 aTangent;

uniform mat4 uModelViewProjectionMatrix;
uniform mat4 uModelViewMatrix;
uniform mat4 uPreviousModelViewProjectionMatrix;
uniform mat3 uNormalMatrix;

out vec3 vEyePosition;
out vec3 vEyeNormal;
out vec3 vEyeTangent;
out vec2 vTexCoord;
out vec4 vClip;
out vec4 vPreviousClip;

void main()
{
    vec4 position = vec4(aPosition, 1.0);
    vEyePosition = (uModelViewMatrix * position).xyz;
    vEyeNormal = uNormalMatrix * aNormal;
    vEyeTangent = uNormalMatrix * aTangent;
    vTexCoord = aTexCoord;
    vClip = uModelViewProjectionMatrix * position;
    vPreviousClip = uPreviousModelViewProjectionMatrix * position;
    gl_Position = vClip;
}
