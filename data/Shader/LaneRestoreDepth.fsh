#version 150 core

// The lanes again, for the depth buffer and the eye-space normals that the
// reflections and the other post effects read: the lane's surface bent by its
// normal map (the hexagonal plates). Fully transparent parts of the lane
// picture leave no depth.
in vec2 vTexCoord;
in float vProgress;
in vec3 vEyePosition;
in vec3 vEyeNormal;
in vec3 vEyeSide;
in vec4 vClip;
in vec4 vPreviousClip;

uniform sampler2D uSamplerTexture;
uniform sampler2D uNormalMap;

out vec4 fFragDataEyeNormal;

void main()
{
    // The gaps between the lanes, and clear parts of the picture, stay open.
    if (texture(uSamplerTexture, vTexCoord).a < 0.05 || abs(vTexCoord.x - 0.5) > 0.45)
        discard;
    // A normal or side of no length (a track frame flattened to nothing)
    // leaves the lane facing the eye, unbent.
    float normalSquared = dot(vEyeNormal, vEyeNormal);
    vec3 n = normalSquared > 1e-30 ? vEyeNormal * inversesqrt(normalSquared) : vec3(0.0, 0.0, 1.0);
    vec3 side = vEyeSide - n * dot(n, vEyeSide);
    vec3 bump = texture(uNormalMap, vTexCoord).xyz * 2.0 - 1.0;
    if (dot(bump, bump) > 0.01 && dot(side, side) > 1e-12) {
        vec3 t = normalize(side);
        vec3 bent = mat3(t, cross(n, t), n) * bump;
        n = normalize(bent);
    }
    fFragDataEyeNormal = vec4(n, 1.0);
}
