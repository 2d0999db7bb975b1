#version 150 core

// Adds the reflections, computed at the reduced scale uScale into the
// lower-left part of uSamplerSourceTexture, onto the full-size colour. Reads
// stay inside that valid part, so nothing beyond it ever shows.
uniform sampler2DRect uSamplerCurrentFrameColor;
uniform sampler2DRect uSamplerSourceTexture;
uniform float uScale;

out vec4 fFragData0;

void main()
{
    vec4 colour = texelFetch(uSamplerCurrentFrameColor, ivec2(gl_FragCoord.xy));
    vec2 valid = floor(vec2(textureSize(uSamplerCurrentFrameColor)) * uScale);
    vec2 at = clamp(gl_FragCoord.xy * uScale, vec2(0.5), valid - 0.5);
    fFragData0 = vec4(colour.rgb + texture(uSamplerSourceTexture, at).rgb, colour.a);
}
