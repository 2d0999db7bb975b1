#version 150 core

// Tone mapping: the luminance of each pixel, scaled by the exposure, goes
// through an extended Reinhard curve whose white point is the smoothed
// luminance cap uLumCap, so the brightest part of the recent frames maps to 1
// and dark parts keep their contrast. The colour keeps its hue; the result is
// clamped into the displayable range.
uniform float uLumCap;
uniform sampler2DRect uSamplerColor;
uniform float uExposure;

out vec4 fFragData0;

const vec3 kLuma = vec3(0.30, 0.59, 0.11);

void main()
{
    vec4 colour = texelFetch(uSamplerColor, ivec2(gl_FragCoord.xy));
    vec3 rgb = max(colour.rgb, vec3(0.0)) * uExposure;
    float luminance = dot(rgb, kLuma);
    float white = max(uLumCap * uExposure, 1e-4);
    float mapped = luminance * (1.0 + luminance / (white * white)) / (1.0 + luminance);
    vec3 result = luminance > 1e-6 ? rgb * (mapped / luminance) : rgb;
    fFragData0 = vec4(clamp(result, 0.0, 1.0), clamp(colour.a, 0.0, 1.0));
}
