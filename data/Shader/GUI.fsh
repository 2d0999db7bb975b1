#version 150 core

// Backgrounds and bars are filled with one colour.
uniform vec4 uColor;

out vec4 oColor;

void main()
{
    oColor = uColor;
}
