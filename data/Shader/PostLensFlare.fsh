#version 150 core

// One flare image, tinted and weighted: the sun's flares by how much of the sun
// is visible (the occlusion result), the engine flares by their intensity. It is
// added onto the frame; the frame's alpha stays.
uniform sampler2D uSamplerFlare;
uniform sampler2D uSamplerOcclusion;
uniform vec4 uFlareColor;
uniform float uExtraFlarePass;
uniform float uExtraFlareIntensity;

in vec2 vTexCoord;

out vec4 fFragData0;

void main()
{
    float weight = uExtraFlarePass < 0.5 ? texelFetch(uSamplerOcclusion, ivec2(0), 0).r : uExtraFlareIntensity;
    fFragData0 = vec4(texture(uSamplerFlare, vTexCoord).rgb * uFlareColor.rgb * weight, 0.0);
}
