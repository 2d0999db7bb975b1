#version 150 core

// The full-screen quad ("Quad.obj", corners at -1 and 1) straight to clip space;
// the fragment shader addresses the pass's rectangle textures by gl_FragCoord.
in vec3 aPosition;

void main()
{
    gl_Position = vec4(aPosition.xy, 0.0, 1.0);
}
