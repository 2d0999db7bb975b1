#version 150 core

// The tunnel mouth at the start of a wormhole track: a lathed ring about the
// model's z axis (walls at radius 0.45 inside and about 0.7 outside, the
// rounded lip at z = +0.5, towards the coming ship). The model-space position goes on to the fragment
// stage, which tells the walls and the lip apart by it.
in vec3 aPosition;
in vec3 aNormal;
in vec2 aTexCoord;

uniform mat4 uModelViewProjectionMatrix;
uniform mat4 uModelViewMatrix;
uniform mat4 uPreviousModelViewProjectionMatrix;
uniform mat3 uNormalMatrix;

out vec3 vModelPosition;
out vec3 vEyePosition;
out vec3 vEyeNormal;
out vec2 vTexCoord;
out vec4 vClip;
out vec4 vPreviousClip;

void main()
{
    vec4 position = vec4(aPosition, 1.0);
    vModelPosition = aPosition;
    vEyePosition = (uModelViewMatrix * position).xyz;
    vEyeNormal = uNormalMatrix * aNormal;
    vTexCoord = aTexCoord;
    vClip = uModelViewProjectionMatrix * position;
    vPreviousClip = uPreviousModelViewProjectionMatrix * position;
    gl_Position = vClip;
}
