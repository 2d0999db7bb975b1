#version 150 core

// The lane colour layer, summed over lanes and decals (additive blending):
// rgb is the colour, a the coverage, laid over the scene afterwards.
//
// A lane is its lane picture tinted with its colour and lit; energy pulses
// along it towards the ship, faster as the ship speeds up. How full the bar of
// the lane's colour is (uBarFadeout) decides how solid the lane stands: an
// empty bar lets the lane dissolve through the cloud pattern (and, below 5 %,
// blink). uColor carries the distance fade. A decal (uDecalOnly 1) is its
// picture, faded from its start to its end by uStartEndAlpha.
in vec2 vTexCoord;
in float vProgress;
in vec3 vEyePosition;
in vec3 vEyeNormal;
in vec3 vEyeSide;
in vec4 vClip;
in vec4 vPreviousClip;

uniform sampler2D uSamplerTexture;
uniform sampler2D uSamplerDiscarding;
uniform vec4 uColor;
uniform float uBarFadeout;
uniform float uDecalOnly;
uniform vec2 uStartEndAlpha;
uniform float uTime;
uniform float uShipSpeed;

out vec4 fFragDataEyeNormal;
out vec4 fFragDataColor;
out vec4 fFragDataVelocity;

vec3 shade(vec3 albedo, vec3 eyeNormal, vec3 eyePosition);
vec2 velocityOf(vec4 clip, vec4 previousClip);

void main()
{
    // One read serves both kinds of draw (the software renderer runs both
    // sides of a branch): a decal's picture repeats every eight units, so its
    // marks read from afar; a lane's every two.
    bool decal = uDecalOnly > 0.5;
    vec4 picture = texture(uSamplerTexture, vec2(vTexCoord.x, vTexCoord.y * (decal ? 0.25 : 1.0)));
    if (decal) {
        float fade = mix(uStartEndAlpha.x, uStartEndAlpha.y, vProgress) * picture.a * uColor.a;
        // The layer is summed, so a decal darkens with negative colour where
        // its picture is dark (the black of the hazard stripes) and lights up
        // where it is bright.
        fFragDataColor = vec4((picture.rgb * 2.2 - vec3(1.1)) * fade, fade * 0.4);
        fFragDataEyeNormal = vec4(0.0);
        fFragDataVelocity = vec4(0.0);
        return;
    }

    float bar = clamp(uBarFadeout, 0.0, 1.0);
    float cloud = texture(uSamplerDiscarding, vec2(vTexCoord.x * 0.5, vTexCoord.y * 0.05)).r;
    // Full bars stand solid; below a third the lane starts to dissolve.
    float solid = smoothstep(0.0, 0.15, cloud - (1.0 - smoothstep(0.0, 0.33, bar)) * 0.85);
    // A dark gap between neighbouring lanes, and a bright rim along each edge.
    float across = abs(vTexCoord.x - 0.5) * 2.0;
    float edge = 1.0 - smoothstep(0.86, 0.92, across);
    float rim = smoothstep(0.7, 0.86, across) * edge;

    // Pulses of energy run along the lane towards the ship.
    float flow = fract(vTexCoord.y * 0.125 + uTime * (0.3 + uShipSpeed * 0.02));
    float pulse = smoothstep(0.0, 0.08, flow) * (1.0 - smoothstep(0.08, 0.5, flow));

    vec3 tint = uColor.rgb;
    vec3 albedo = picture.rgb * tint;
    vec3 lit = shade(albedo, vEyeNormal, vEyePosition);
    vec3 color = mix(albedo * 0.7, lit, 0.45) + tint * (0.12 + 0.35 * pulse * bar + 0.45 * rim);
    color *= mix(0.5, 1.0, solid);

    // The middle of the lane lets a little of the sky through; rims are opaque.
    float coverage = uColor.a * picture.a * mix(0.55, 0.9, solid) * mix(0.82, 1.0, rim) * edge;
    fFragDataColor = vec4(color, coverage);
    fFragDataEyeNormal = vec4(0.0);
    fFragDataVelocity = vec4(velocityOf(vClip, vPreviousClip), 0.0, 0.0);
}
