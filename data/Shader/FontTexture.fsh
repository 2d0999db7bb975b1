#version 150 core

// The glyph's coverage from the single-channel atlas, in the text colour.
in vec2 vTexCoord;

uniform sampler2D uCharSampler;
uniform vec4 uColor;

out vec4 oColor;

void main()
{
    float coverage = texture(uCharSampler, vTexCoord).r;
    oColor = vec4(uColor.rgb, uColor.a * coverage);
}
