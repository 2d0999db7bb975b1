#version 150 core

// Fast approximate anti-aliasing in one pass with seven reads. The luma of the
// four pixel corners (each a filtered average of a 2 x 2 block) and of the
// pixel itself gives the local contrast; where it is low the pixel is passed
// on untouched. Across an edge the corners give the edge's direction and the
// pixel becomes the average of two filtered samples along the edge, a sixth of
// the span either side of its centre. (The software renderer runs both sides of
// a branch, so every read counts on machines without a GPU: two further samples
// reaching along the edge cost a fifth more for little; a gradient from the
// four direct neighbours instead of the corners is a fifth cheaper but leaves
// a visible two-tone step pattern.)
uniform sampler2DRect uSamplerInput;

out vec4 fOut;

const vec3 kLuma = vec3(0.299, 0.587, 0.114);
const float kEdgeThreshold = 1.0 / 8.0;
const float kEdgeThresholdMin = 1.0 / 24.0;
const float kReduceMin = 1.0 / 128.0;
const float kReduceMul = 1.0 / 8.0;
const float kSpanMax = 8.0;

void main()
{
    vec2 p = gl_FragCoord.xy;
    vec4 centre = texelFetch(uSamplerInput, ivec2(p));
    // "North" is towards smaller y here, so the direction below comes out along the edge.
    float lumaNW = dot(texture(uSamplerInput, p + vec2(-0.5, -0.5)).rgb, kLuma);
    float lumaNE = dot(texture(uSamplerInput, p + vec2(0.5, -0.5)).rgb, kLuma);
    float lumaSW = dot(texture(uSamplerInput, p + vec2(-0.5, 0.5)).rgb, kLuma);
    float lumaSE = dot(texture(uSamplerInput, p + vec2(0.5, 0.5)).rgb, kLuma);
    float lumaM = dot(centre.rgb, kLuma);

    float lumaMin = min(lumaM, min(min(lumaNW, lumaNE), min(lumaSW, lumaSE)));
    float lumaMax = max(lumaM, max(max(lumaNW, lumaNE), max(lumaSW, lumaSE)));
    if (lumaMax - lumaMin < max(kEdgeThresholdMin, lumaMax * kEdgeThreshold)) {
        fOut = centre;
        return;
    }

    vec2 dir = vec2(-((lumaNW + lumaNE) - (lumaSW + lumaSE)), (lumaNW + lumaSW) - (lumaNE + lumaSE));
    float reduce = max((lumaNW + lumaNE + lumaSW + lumaSE) * 0.25 * kReduceMul, kReduceMin);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-kSpanMax), vec2(kSpanMax));

    fOut = 0.5 * (texture(uSamplerInput, p + dir * (1.0 / 3.0 - 0.5)) +
                  texture(uSamplerInput, p + dir * (2.0 / 3.0 - 0.5)));
}
