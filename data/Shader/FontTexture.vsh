#version 150 core

// One glyph of a texture font: the grid point (u, v) of the unit square is
// placed on the glyph's bicubic patch, whose power-basis coefficients per
// world coordinate are uPatchX, uPatchY and uPatchZ (u along the baseline,
// v from the top edge down to the baseline), and picks its texel from the
// glyph's atlas window (uCharOffset: the cell's top left, uCharSize: its extent).
in vec4 aPosition;

uniform mat4 uPatchX;
uniform mat4 uPatchY;
uniform mat4 uPatchZ;
uniform vec2 uCharOffset;
uniform vec2 uCharSize;
uniform mat4 uTransformation;
uniform mat4 uViewProjection;

out vec2 vTexCoord;

void main()
{
    float u = aPosition.x;
    float v = aPosition.y;
    vec4 s = vec4(u * u * u, u * u, u, 1.0);
    vec4 t = vec4(v * v * v, v * v, v, 1.0);
    vec3 position = vec3(dot(s, uPatchX * t), dot(s, uPatchY * t), dot(s, uPatchZ * t));
    vTexCoord = uCharOffset + vec2(u, v) * uCharSize;
    gl_Position = uViewProjection * uTransformation * vec4(position, 1.0);
}
