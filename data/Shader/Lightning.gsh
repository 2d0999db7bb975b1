#version 150
// Each segment of a bolt's line strip becomes a band a few pixels wide on the
// screen, whatever its distance: the two ends pushed apart across the segment.
layout(lines) in;
layout(triangle_strip, max_vertices = 4) out;

out float vAcross; // -1 at one edge of the band, 1 at the other

const float kHalfWidth = 0.006; // in normalised device units

void main()
{
    vec4 a = gl_in[0].gl_Position;
    vec4 b = gl_in[1].gl_Position;
    // Segments behind the camera are not drawn.
    if (a.w <= 0.0 || b.w <= 0.0)
        return;
    vec2 along = b.xy / b.w - a.xy / a.w;
    vec2 across = length(along) > 1e-6 ? normalize(vec2(-along.y, along.x)) : vec2(0.0, 1.0);
    vec2 offset = across * kHalfWidth;
    gl_Position = vec4(a.xy + offset * a.w, a.zw); vAcross = 1.0; EmitVertex();
    gl_Position = vec4(a.xy - offset * a.w, a.zw); vAcross = -1.0; EmitVertex();
    gl_Position = vec4(b.xy + offset * b.w, b.zw); vAcross = 1.0; EmitVertex();
    gl_Position = vec4(b.xy - offset * b.w, b.zw); vAcross = -1.0; EmitVertex();
    EndPrimitive();
}
