#version 150 core

// Bloom source: the part of each pixel that is brighter than uThreshold. The
// brightness is the largest channel; what lies above the threshold is kept in
// the pixel's own hue, everything darker becomes black.
uniform sampler2DRect uSamplerColor;
uniform float uThreshold;

out vec4 fFragData0;

void main()
{
    vec3 colour = max(texelFetch(uSamplerColor, ivec2(gl_FragCoord.xy)).rgb, vec3(0.0));
    float brightness = max(colour.r, max(colour.g, colour.b));
    float excess = max(brightness - uThreshold, 0.0);
    fFragData0 = vec4(brightness > 0.0 ? colour * (excess / brightness) : vec3(0.0), 1.0);
}
