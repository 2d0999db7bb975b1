#version 150 core

// Motion blur: each pixel averages the colour along its screen-space motion.
// The velocity image holds the motion since the previous frame in texture
// coordinates (a fraction of the screen); at the base multiplier of 155 the
// smear spans the distance moved in one 33 ms frame, centred on the pixel.
// Samples that lie in front of the pixel (nearer depth) are left out, so a
// moving object does not bleed a halo onto the background behind its edge.
uniform sampler2DRect uSamplerColor;
uniform sampler2DRect uSamplerVelocity;
uniform sampler2D uSamplerDepth;
uniform float uMultiplier;
uniform float uCameraWidth;
uniform float uCameraHeight;

out vec4 fFragData0;

const float kBaseMultiplier = 155.0;
const float kMaxLength = 64.0; // pixels
const int kMaxSamples = 16; // one per pixel of the smear, at most this many

void main()
{
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    vec4 centre = texelFetch(uSamplerColor, pixel);
    vec2 size = vec2(uCameraWidth, uCameraHeight);
    vec2 smear = texelFetch(uSamplerVelocity, pixel).xy * size * (uMultiplier / kBaseMultiplier);
    float span = length(smear);
    if (!(span >= 0.5)) { // also a velocity that is not a number
        fFragData0 = centre;
        return;
    }
    if (span > kMaxLength)
        smear *= kMaxLength / span;

    float depth = texelFetch(uSamplerDepth, pixel, 0).r;
    ivec2 depthSize = textureSize(uSamplerDepth, 0) - 1;
    int samples = clamp(int(ceil(min(span, kMaxLength))), 2, kMaxSamples);
    vec4 sum = centre;
    float weight = 1.0;
    for (int i = 0; i < samples; ++i) {
        float t = (float(i) + 0.5) / float(samples) - 0.5;
        vec2 position = gl_FragCoord.xy + smear * t;
        float sampleDepth = texelFetch(uSamplerDepth, clamp(ivec2(position), ivec2(0), depthSize), 0).r;
        float w = sampleDepth + 0.002 >= depth ? 1.0 : 0.0;
        sum += w * texture(uSamplerColor, position);
        weight += w;
    }
    fFragData0 = sum / weight;
}
