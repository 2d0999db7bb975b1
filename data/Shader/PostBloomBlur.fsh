#version 150 core

// Bloom blur: a Gaussian along the direction uBlurVector over uWidth pixels of
// the input on each side. The pixel's centre in the input is (window position
// + uOffset) x uScale, in pixels; the taps step along the normalised direction.
uniform sampler2DRect uSamplerColor;
uniform vec2 uOffset;
uniform float uScale;
uniform float uWidth;
uniform vec2 uBlurVector;

out vec4 fFragData0;

const int kTaps = 6; // on each side; the linear filter fills the gaps
// The Gaussian's weights at the taps: with sigma = width / 2 and tap i at
// width * i / 6, the weight exp(-0.5 (i / 6)^2 / (1 / 2)^2) = exp(-i^2 / 18)
// does not depend on the width.
const float kWeights[kTaps] = float[](0.94595947, 0.80073740, 0.60653066, 0.41111229, 0.24935221, 0.13533528);

void main()
{
    vec2 centre = (gl_FragCoord.xy + uOffset) * uScale;
    vec2 direction = length(uBlurVector) > 0.0 ? normalize(uBlurVector) : vec2(1.0, 0.0);
    float width = max(uWidth, 0.0);
    vec4 sum = texture(uSamplerColor, centre);
    float weight = 1.0;
    if (width > 0.0) {
        vec2 tap = direction * (width / float(kTaps));
        for (int i = 1; i <= kTaps; ++i) {
            float w = kWeights[i - 1];
            vec2 offset = tap * float(i);
            sum += w * (texture(uSamplerColor, centre + offset) + texture(uSamplerColor, centre - offset));
            weight += 2.0 * w;
        }
    }
    fFragData0 = vec4((sum / weight).rgb, 0.0);
}
