#version 150 core

// Bloom reduction: the input shrunk by uScaleFactor. The pixel reads the input
// at (window position + uOffset) x uScaleFactor, in pixels; with the factor 2
// that point lies between four input pixels, and the linear filter averages them.
uniform sampler2DRect uSamplerColor;
uniform vec2 uOffset;
uniform float uScaleFactor;

out vec4 fFragData0;

void main()
{
    fFragData0 = texture(uSamplerColor, (gl_FragCoord.xy + uOffset) * uScaleFactor);
}
