#version 150 core

// Copies the current colour image to the window, pixel for pixel.
uniform sampler2DRect uSamplerColor;

out vec4 oColor;

void main()
{
    oColor = texelFetch(uSamplerColor, ivec2(gl_FragCoord.xy));
}
