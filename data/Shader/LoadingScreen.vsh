#version 150 core

// The loading picture: the unit quad scaled to a fixed size in pixels,
// uScaleFactor being (400 / window width, 400 / window height).
in vec3 aPosition;
in vec2 aTexCoord;

uniform vec2 uScaleFactor;

out vec2 vTexCoord;

void main()
{
    vTexCoord = aTexCoord;
    gl_Position = vec4(aPosition.xy * uScaleFactor, 0.0, 1.0);
}
