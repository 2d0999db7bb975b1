#version 150 core

// The full-screen quad straight to clip space; only the pixels that fall into
// the tiny occlusion texture are kept.
in vec3 aPosition;

void main()
{
    gl_Position = vec4(aPosition.xy, 0.0, 1.0);
}
