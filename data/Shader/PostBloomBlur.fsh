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

void main()
{
    vec2 centre = (gl_FragCoord.xy + uOffset) * uScale;
    vec2 direction = length(uBlurVector) > 0.0 ? normalize(uBlurVector) : vec2(1.0, 0.0);
    float width = max(uWidth, 0.0);
    vec4 sum = texture(uSamplerColor, centre);
    float weight = 1.0;
    if (width > 0.0) {
        float sigma = width / 2.0;
        for (int i = 1; i <= kTaps; ++i) {
            float distance = width * float(i) / float(kTaps);
            float w = exp(-0.5 * distance * distance / (sigma * sigma));
            sum += w * (texture(uSamplerColor, centre + direction * distance) +
                        texture(uSamplerColor, centre - direction * distance));
            weight += 2.0 * w;
        }
    }
    fFragData0 = vec4((sum / weight).rgb, 0.0);
}
