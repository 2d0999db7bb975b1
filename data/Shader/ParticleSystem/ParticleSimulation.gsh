#version 150
// Passes the living particles on to the next step buffer and drops the dead:
// a point whose life has run out emits nothing, so the step writes only the
// survivors, packed, and the primitive count says how many.
layout(points) in;
layout(points, max_vertices = 1) out;

in vec4 vPosition[];
in vec4 vVelocity[];
in float vLifetime[];
flat in int vSeed[];

out vec4 velocity_out;
out float lifetime_out;
flat out int seed;

void main()
{
    if (vVelocity[0].w <= 0.0)
        return;
    gl_Position = vPosition[0];
    velocity_out = vVelocity[0];
    lifetime_out = vLifetime[0];
    seed = vSeed[0];
    EmitVertex();
    EndPrimitive();
}
