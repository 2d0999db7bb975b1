#version 150 core

// Screen-space reflections at the reduced size uScreenSize (the lower-left part
// of the target). For a reflective pixel (normal alpha above 0) the reflected
// view ray is projected onto the screen and marched there in steps of about
// uMarchingStepSizeJittered[i] reduced pixels, at most uMarchingStepLimit steps
// and no farther than the screen's edge. The first step whose ray lies behind
// the scene's depth (by less than a thickness) takes the scene's colour there;
// a ray that finds nothing takes the sky. Output: the reflection weighted by the
// pixel's reflectivity, ready to be added.
uniform sampler2DRect uSamplerEyeNormal;
uniform sampler2D uSamplerCurrentFrameDepth;
uniform sampler2DRect uSamplerCurrentFrameColor;
uniform samplerCube uSamplerSky;
uniform mat4 uProjectionMatrix;
uniform mat4 uProjectionMatrixInverse;
uniform float uMarchingStepLimit;
uniform vec2 uScreenSize;
uniform float uMarchingStepSizeJittered[20];
uniform mat3 uInvNormalMat;

out vec4 fFragData0;

const float kStrength = 0.5;
const float kThickness = 0.05; // of the distance from the eye

vec3 eyePosition(vec2 uv, float depth)
{
    vec4 p = uProjectionMatrixInverse * vec4(vec3(uv, depth) * 2.0 - 1.0, 1.0);
    return p.xyz / p.w;
}

// Only the eye-space depth of a screen point: two rows of the inverse
// projection instead of all four, since the march asks for it at every step.
float eyeDepth(vec2 uv, float depth)
{
    vec4 ndc = vec4(vec3(uv, depth) * 2.0 - 1.0, 1.0);
    mat4 m = uProjectionMatrixInverse;
    float z = dot(vec4(m[0][2], m[1][2], m[2][2], m[3][2]), ndc);
    float w = dot(vec4(m[0][3], m[1][3], m[2][3], m[3][3]), ndc);
    return z / w;
}

void main()
{
    vec2 uv = gl_FragCoord.xy / uScreenSize;
    vec2 fullSize = vec2(textureSize(uSamplerEyeNormal));
    // Normal and depth of the same full-size pixel: a filtered depth would
    // place the ray's origin between an edge's two sides.
    ivec2 pixel = ivec2(uv * fullSize);
    vec4 normal = texelFetch(uSamplerEyeNormal, pixel);
    float depth = texelFetch(uSamplerCurrentFrameDepth, pixel, 0).r;
    if (normal.a <= 0.0 || depth >= 1.0 || dot(normal.xyz, normal.xyz) < 1e-6) {
        fFragData0 = vec4(0.0);
        return;
    }
    vec3 origin = eyePosition(uv, depth);
    vec3 ray = reflect(normalize(origin), normalize(normal.xyz));

    // The ray's end: far along it, but not behind the near plane.
    float near = -eyePosition(vec2(0.5), 0.0).z;
    float len = 1000.0;
    if (origin.z + ray.z * len > -near)
        len = (-near - origin.z) / ray.z * 0.99;
    vec4 c0 = uProjectionMatrix * vec4(origin, 1.0);
    vec4 c1 = uProjectionMatrix * vec4(origin + ray * len, 1.0);
    float k0 = 1.0 / c0.w, k1 = 1.0 / c1.w;
    vec2 s0 = (c0.xy * k0 * 0.5 + 0.5) * uScreenSize;
    vec2 s1 = (c1.xy * k1 * 0.5 + 0.5) * uScreenSize;
    float z0 = origin.z * k0, z1 = (origin.z + ray.z * len) * k1;
    // The depth buffer's values along the ray: they change linearly across
    // the screen, so the search compares with them directly and works out
    // eye-space depths only where the ray has gone behind the scene.
    float d0 = c0.z * k0 * 0.5 + 0.5, d1 = c1.z * k1 * 0.5 + 0.5;
    float pixels = max(length(s1 - s0), 1e-3);

    // Each pixel marches with one of the jittered step lengths, so that
    // neighbours sample the ray at different places. The number of steps is
    // known beforehand: the limit, the ray's end (t = 1) or the screen's edge,
    // whichever comes first.
    float stepT = uMarchingStepSizeJittered[(int(gl_FragCoord.x) + 7 * int(gl_FragCoord.y)) % 20] / pixels;
    vec2 ds = s1 - s0;
    float tEnd = 1.0;
    for (int axis = 0; axis < 2; ++axis) {
        if (ds[axis] > 0.0)
            tEnd = min(tEnd, (uScreenSize[axis] - s0[axis]) / ds[axis]);
        else if (ds[axis] < 0.0)
            tEnd = min(tEnd, -s0[axis] / ds[axis]);
    }
    float steps = stepT > 0.0 ? min(uMarchingStepLimit, floor(tEnd / stepT)) : 0.0;

    // The march in the full-size images' texels. The search for the next
    // step behind the scene is kept as small as can be; the thickness test
    // and the colour read come after it, and a step that fails the test
    // resumes the search from there.
    vec2 toTexel = fullSize / uScreenSize;
    vec2 texelStep = ds * stepT * toTexel;
    vec2 at = s0 * toTexel;
    ivec2 lastTexel = ivec2(fullSize) - 1;
    float depthStep = (d1 - d0) * stepT;
    float rayDepth = d0;
    float i = 0.0;
    ivec2 texel = ivec2(0);
    bool hit = false;
    while (i < steps) {
        bool behind = false;
        float sceneDepth = 1.0;
        while (i < steps) {
            i += 1.0;
            at += texelStep;
            rayDepth += depthStep;
            texel = clamp(ivec2(at), ivec2(0), lastTexel);
            sceneDepth = texelFetch(uSamplerCurrentFrameDepth, texel, 0).r;
            if (rayDepth > sceneDepth && sceneDepth < 1.0) {
                behind = true;
                break;
            }
        }
        if (!behind)
            break;
        // A surface counts as hit when the ray is behind it by less than its
        // thickness or than the depth the ray covered in this step.
        float t = i * stepT;
        float rayZ = mix(z0, z1, t) / mix(k0, k1, t);
        float previousZ = mix(z0, z1, t - stepT) / mix(k0, k1, t - stepT);
        float thickness = max(kThickness * -rayZ, previousZ - rayZ);
        if (rayZ > eyeDepth(vec2(texel) / fullSize, sceneDepth) - thickness) {
            hit = true;
            break;
        }
    }
    vec3 reflection = hit ? texelFetch(uSamplerCurrentFrameColor, texel).rgb
                          : texture(uSamplerSky, uInvNormalMat * ray).rgb;
    fFragData0 = vec4(reflection * normal.a * kStrength, 1.0);
}
