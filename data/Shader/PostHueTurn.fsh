#version 150 core

// Turns the hue by uCtr degrees: a rotation of the colour about the grey axis,
// so greys stay as they are and 120 degrees take red to green, green to blue.
uniform sampler2DRect uSamplerColor;
uniform float uCtr;

out vec4 fFragData0;

const vec3 kGrey = vec3(0.57735027);

void main()
{
    vec4 colour = texelFetch(uSamplerColor, ivec2(gl_FragCoord.xy));
    float angle = radians(uCtr);
    float c = cos(angle);
    float s = sin(angle);
    vec3 turned = colour.rgb * c + cross(kGrey, colour.rgb) * s + kGrey * dot(kGrey, colour.rgb) * (1.0 - c);
    fFragData0 = vec4(turned, colour.a);
}
