#version 150 core

// Lays the lane layer (colour and coverage, summed over lanes and decals)
// over the scene colour; the blend takes the coverage as alpha. Normal and
// velocity are left as they are (alpha 0).
uniform sampler2DRect uSamplerColor;

out vec4 fFragDataEyeNormal;
out vec4 fFragDataColor;
out vec4 fFragDataVelocity;

void main()
{
    vec4 lanes = texture(uSamplerColor, gl_FragCoord.xy);
    float coverage = clamp(lanes.a, 0.0, 1.0);
    fFragDataEyeNormal = vec4(0.0);
    fFragDataColor = vec4(max(lanes.rgb, vec3(0.0)), coverage);
    fFragDataVelocity = vec4(0.0);
}
