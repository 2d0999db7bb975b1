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
    vec4 normal = texelFetch(uSamplerEyeNormal, ivec2(uv * fullSize));
    float depth = textureLod(uSamplerCurrentFrameDepth, uv, 0.0).r;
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
    float pixels = max(length(s1 - s0), 1e-3);

    int step = (int(gl_FragCoord.x) + 7 * int(gl_FragCoord.y)) % 20;
    float t = 0.0;
    float previousZ = origin.z;
    float perPixel = 1.0 / pixels;
    bool hit = false;
    vec3 reflection = vec3(0.0);
    for (int i = 0; float(i) < uMarchingStepLimit; ++i) {
        t += uMarchingStepSizeJittered[step] * perPixel;
        step = step == 19 ? 0 : step + 1;
        if (t > 1.0)
            break;
        vec2 s = mix(s0, s1, t);
        if (any(lessThan(s, vec2(0.0))) || any(greaterThanEqual(s, uScreenSize)))
            break;
        float rayZ = mix(z0, z1, t) / mix(k0, k1, t);
        // A surface counts as hit when the ray is behind it by less than its
        // thickness or than the depth the ray covered in this step.
        float thickness = max(kThickness * -rayZ, previousZ - rayZ);
        previousZ = rayZ;
        vec2 at = s / uScreenSize;
        float sceneDepth = textureLod(uSamplerCurrentFrameDepth, at, 0.0).r;
        if (sceneDepth >= 1.0)
            continue;
        float sceneZ = eyeDepth(at, sceneDepth);
        if (rayZ < sceneZ && rayZ > sceneZ - thickness) {
            reflection = texelFetch(uSamplerCurrentFrameColor, ivec2(at * fullSize)).rgb;
            hit = true;
            break;
        }
    }
    if (!hit)
        reflection = texture(uSamplerSky, uInvNormalMat * ray).rgb;
    fFragData0 = vec4(reflection * normal.a * kStrength, 1.0);
}
