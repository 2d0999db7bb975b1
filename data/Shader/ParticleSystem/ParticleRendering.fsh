#version 150
// The sprite's shape from its picture, coloured by the system's colour mode:
// 0 a glow from white-hot to ember red over the life (with a little per-seed
// variation), 1 one colour, 2 a picture. Drawn with additive blending; the
// alpha channel of the target is left alone.
in float vLife;
flat in int vSeed;

uniform sampler2D uShapeTexture;
uniform sampler2D uTexture;
uniform int uHasShape;
uniform int uColorType;
uniform vec3 uColor;

out vec4 oColor;

void main()
{
    vec2 uv = gl_PointCoord;
    float shape;
    if (uHasShape != 0) {
        vec4 s = texture(uShapeTexture, uv);
        shape = s.a * max(max(s.r, s.g), s.b);
    } else {
        shape = clamp(1.0 - 2.0 * length(uv - vec2(0.5)), 0.0, 1.0);
    }
    vec3 colour;
    if (uColorType == 1) {
        colour = uColor;
    } else if (uColorType == 2) {
        colour = texture(uTexture, uv).rgb;
    } else {
        float variation = float(vSeed % 17) / 16.0;
        vec3 hot = vec3(1.0, 0.95, 0.75);
        vec3 ember = mix(vec3(1.0, 0.35, 0.08), vec3(0.9, 0.2, 0.5), variation);
        colour = mix(ember, hot, vLife);
    }
    float fade = vLife * (2.0 - vLife);
    oColor = vec4(max(colour, vec3(0.0)) * shape * fade, 0.0);
}
