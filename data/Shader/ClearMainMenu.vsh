#version 150 core

// The full-screen quad of the menu background, at the far plane.
in vec3 aPosition;

out vec2 vScreen;

void main()
{
    vScreen = aPosition.xy;
    gl_Position = vec4(aPosition.xy, 1.0, 1.0);
}
