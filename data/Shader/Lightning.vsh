#version 150
// A lightning bolt's nodes, in world coordinates, to clip space.
in vec4 aPosition;

uniform mat4 uModelViewProjectionMatrix;

void main()
{
    gl_Position = uModelViewProjectionMatrix * vec4(aPosition.xyz, 1.0);
}
