#version 150 core

// The scene's light, shared by every lit G-buffer program: one directional
// light, a soft sky fill from above, a highlight and a rim that lifts the
// silhouettes off the dark background. uLightDir is the world direction
// towards the light.
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform mat4 uViewMatrix;
uniform float uSpecular;

// v at unit length; a vector too short to have a direction (the normal of a
// face flattened to nothing, a half-way vector of opposite ones) becomes the
// fallback instead of a value that is not a number.
vec3 unitOr(vec3 v, vec3 fallback)
{
    float lengthSquared = dot(v, v);
    return lengthSquared > 1e-30 ? v * inversesqrt(lengthSquared) : fallback;
}

vec3 shade(vec3 albedo, vec3 eyeNormal, vec3 eyePosition)
{
    vec3 v = unitOr(-eyePosition, vec3(0.0, 0.0, 1.0));
    vec3 n = unitOr(eyeNormal, v);
    vec3 l = normalize(mat3(uViewMatrix) * uLightDir + vec3(0.0, 0.6, 0.0));
    vec3 h = unitOr(l + v, vec3(0.0));

    float diffuse = max(dot(n, l), 0.0);
    float fill = 0.35 + 0.25 * n.y;
    // Whole powers by multiplication: exact, and far cheaper than pow() on
    // the software renderer. x^48 = (x^16)^3.
    float nh = max(dot(n, h), 0.0);
    float nh2 = nh * nh, nh4 = nh2 * nh2, nh8 = nh4 * nh4, nh16 = nh8 * nh8;
    float highlight = nh16 * nh16 * nh16 * (0.35 + uSpecular);
    float facing = 1.0 - max(dot(n, v), 0.0);
    float rim = facing * facing * facing;

    return uLightColor * (albedo * (fill + 0.9 * diffuse) + vec3(highlight)) + albedo * rim * 0.45;
}

// A surface normal bent by a normal-map texel (0..1 encoded, tangent space).
// Models without tangents, and blank texels, keep the vertex normal.
vec3 applyNormalMap(vec3 eyeNormal, vec3 eyeTangent, vec3 texel)
{
    vec3 n = unitOr(eyeNormal, vec3(0.0, 0.0, 1.0));
    if (dot(eyeTangent, eyeTangent) <= 1e-6)
        return n;
    // A tangent along the normal (or of no length) leaves no plane to bend in.
    vec3 across = eyeTangent - n * dot(n, eyeTangent);
    if (dot(across, across) <= 1e-12)
        return n;
    vec3 t = normalize(across);
    vec3 bump = texel * 2.0 - 1.0;
    if (dot(bump, bump) <= 0.01)
        return n;
    return unitOr(mat3(t, cross(n, t), n) * bump, n);
}

// Screen-space motion of a fragment since the previous frame, in texture
// coordinates (half the change of its normalised device coordinates). A point
// that lay at or behind the previous frame's eye had no place on its screen:
// it counts as still. Faster than a screen a frame smears no further (and
// stays within what the velocity target holds).
vec2 velocityOf(vec4 clip, vec4 previousClip)
{
    if (!(clip.w > 1e-6) || !(previousClip.w > 1e-6))
        return vec2(0.0);
    return clamp((clip.xy / clip.w - previousClip.xy / previousClip.w) * 0.5, vec2(-1.0), vec2(1.0));
}
