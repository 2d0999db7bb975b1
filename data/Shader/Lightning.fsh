#version 150
// A bolt glows white in its core and blue at its edges; it faces the camera
// and does not smear in the motion blur.
in float vAcross;

out vec4 fFragDataEyeNormal;
out vec4 fFragDataColor;
out vec4 fFragDataVelocity;

void main()
{
    float core = 1.0 - abs(vAcross);
    vec3 colour = mix(vec3(0.35, 0.55, 1.0), vec3(1.0), core * core) * (1.0 + 2.0 * core);
    fFragDataColor = vec4(colour, 1.0);
    fFragDataEyeNormal = vec4(0.0, 0.0, 1.0, 1.0);
    fFragDataVelocity = vec4(0.0, 0.0, 0.0, 1.0);
}
