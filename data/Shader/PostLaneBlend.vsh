#version 150 core

// The full-screen quad over which the lane layer is laid onto the scene.
in vec3 aPosition;

void main()
{
    gl_Position = vec4(aPosition.xy, 0.0, 1.0);
}
