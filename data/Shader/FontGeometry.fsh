#version 150 core

// Extruded glyphs in the text colour, lit from the front left; the faces are
// lit from both sides, so the light does not depend on the mesh's winding.
in vec3 vNormal;
in vec2 vTexCoord;

uniform vec4 uColor;

out vec4 oColor;

void main()
{
    vec3 light = normalize(vec3(-0.4, 0.5, 1.0));
    float diffuse = abs(dot(normalize(vNormal), light));
    oColor = vec4(uColor.rgb * (0.35 + 0.65 * diffuse), uColor.a);
}
