#version 150 core

// One step of the luminance halving: each pixel of the target level is the
// largest luminance of the (up to) 2 x 2 source pixels that map onto it. In the
// first step the source is the colour image and its luminance is the colour
// weighted by uColorWeight; afterwards the source is the previous level and its
// red channel is the luminance. Reads are clamped to the source level
// (uSourceSize), so texels outside it, left from other frames, never count.
uniform sampler2DRect uSamplerColor;
uniform vec4 uColorWeight;
uniform float uColorToLum;
uniform vec2 uSourceSize;

out vec4 fFragData0;

float luminanceAt(ivec2 pixel)
{
    vec4 source = texelFetch(uSamplerColor, pixel);
    return uColorToLum > 0.5 ? dot(source, uColorWeight) : source.r;
}

void main()
{
    ivec2 last = ivec2(uSourceSize) - 1;
    ivec2 corner = ivec2(gl_FragCoord.xy) * 2;
    float largest = luminanceAt(min(corner, last));
    largest = max(largest, luminanceAt(min(corner + ivec2(1, 0), last)));
    largest = max(largest, luminanceAt(min(corner + ivec2(0, 1), last)));
    largest = max(largest, luminanceAt(min(corner + ivec2(1, 1), last)));
    fFragData0 = vec4(largest, 0.0, 0.0, 1.0);
}
