#version 150 core

in vec2 vTexCoord;

uniform sampler2D uSamplerColor;

out vec4 oColor;

void main()
{
    oColor = texture(uSamplerColor, vTexCoord);
}
