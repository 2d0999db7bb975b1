#version 150 core

// After-image: the current colour blended with the trail of earlier frames by
// the strength uIntensity (0: the current colour unchanged, 1: only the trail).
uniform sampler2DRect uSamplerAfterImage;
uniform sampler2DRect uSamplerColor;
uniform float uIntensity;

out vec4 fFragData0;

void main()
{
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    vec4 current = texelFetch(uSamplerColor, pixel);
    vec4 trail = texelFetch(uSamplerAfterImage, pixel);
    fFragData0 = mix(current, trail, clamp(uIntensity, 0.0, 1.0));
}
