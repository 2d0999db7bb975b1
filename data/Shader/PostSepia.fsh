#version 150 core

// Sepia: the brightness of each pixel in a warm brown tone; alpha unchanged.
uniform sampler2DRect uSamplerColor;

out vec4 fFragData0;

const vec3 kLuma = vec3(0.299, 0.587, 0.114);
const vec3 kSepiaTone = vec3(1.12, 0.92, 0.66);

void main()
{
    vec4 colour = texelFetch(uSamplerColor, ivec2(gl_FragCoord.xy));
    fFragData0 = vec4(dot(colour.rgb, kLuma) * kSepiaTone, colour.a);
}
