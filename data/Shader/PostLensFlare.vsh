#version 150 core

// One flare: the quad ("Quad.obj", corners at -1 and 1) moved to the flare's
// position (normalised device coordinates) and sized by its scale and
// proportions; a scale of 1 and proportions of 1 make it a quarter of the frame
// across.
in vec3 aPosition;

uniform vec2 uFlarePosition;
uniform vec2 uProportions;
uniform float uScaleFactor;

out vec2 vTexCoord;

const float kFlareSize = 0.25;

void main()
{
    vTexCoord = aPosition.xy * 0.5 + 0.5;
    gl_Position = vec4(uFlarePosition + aPosition.xy * uScaleFactor * uProportions * kFlareSize, 0.0, 1.0);
}
