#version 150 core

// A widget's rectangle: the quad placed by uModelView in GUI units (the unit square,
// y downwards), then uProjection (projection x view) onto the target.
in vec3 aPosition;

uniform mat4 uProjection;
uniform mat4 uModelView;

void main()
{
    gl_Position = uProjection * uModelView * vec4(aPosition, 1.0);
}
