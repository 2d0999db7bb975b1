#version 150 core

// The wormhole's mouth. Its outer wall is dark stone veined with violet
// energy (uSamplerTextureOuter) that streams towards the lip; the inner wall
// is a tunnel of glowing hexagons (uSamplerTextureInner) spiralling inwards;
// the lip burns cyan. The sky shows in its sheen at grazing angles. The
// draw's blend colour fades the whole mouth in and out.
in vec3 vModelPosition;
in vec3 vEyePosition;
in vec3 vEyeNormal;
in vec2 vTexCoord;
in vec4 vClip;
in vec4 vPreviousClip;

uniform samplerCube uSamplerSky;
uniform sampler2D uSamplerTextureOuter;
uniform sampler2D uSamplerTextureInner;
uniform mat4 uViewMatrix;
uniform mat3 uInvNormalMat;
uniform float uTime;

out vec4 fFragDataEyeNormal;
out vec4 fFragDataColor;
out vec4 fFragDataVelocity;

const float PI = 3.14159265;

// v at unit length, or the fallback for a vector too short to have a direction.
vec3 unitOr(vec3 v, vec3 fallback)
{
    float lengthSquared = dot(v, v);
    return lengthSquared > 1e-30 ? v * inversesqrt(lengthSquared) : fallback;
}

void main()
{
    vec3 v = unitOr(-vEyePosition, vec3(0.0, 0.0, 1.0));
    vec3 n = unitOr(vEyeNormal, v);
    // Seen from behind, the open end shows the walls' far sides.
    if (!gl_FrontFacing)
        n = -n;
    float facing = abs(dot(n, v));

    float radius = length(vModelPosition.xy);
    float around = atan(vModelPosition.y, vModelPosition.x) / (2.0 * PI);
    // 0 at the back end, 1 at the lip.
    float along = clamp(vModelPosition.z + 0.5, 0.0, 1.0);
    float inner = 1.0 - smoothstep(0.47, 0.56, radius);
    // The crest of the lip: a thin band where the walls meet.
    float crest = smoothstep(0.955, 0.995, along);

    // Outer wall: two layers of energy veins drifting at different speeds
    // over a dark, lit body, livelier towards the lip.
    vec3 veinsA = texture(uSamplerTextureOuter, vec2(around * 3.0 + uTime * 0.02, along * 1.5 - uTime * 0.35)).rgb;
    vec3 veinsB = texture(uSamplerTextureOuter, vec2(-around * 2.0 + 0.37, along * 0.8 - uTime * 0.12)).rgb;
    vec3 light = normalize(mat3(uViewMatrix) * vec3(-1.0, 0.0, 0.0) + vec3(0.0, 0.6, 0.0));
    float diffuse = 0.25 + 0.75 * max(dot(n, light), 0.0);
    vec3 body = vec3(0.06, 0.03, 0.11) * diffuse;
    vec3 veins = max(veinsA, veinsB * 0.8);
    vec3 outer = body + veins * veins * (0.3 + 0.7 * along * along);

    // Inner wall: hexagons rushing into the tunnel along a slow spiral over a
    // violet deep, brightest at the mouth.
    vec2 hexCoord = vec2(around * 8.0 + along * 0.6 + uTime * 0.05, along * 3.0 + uTime * 0.9);
    vec3 hexes = texture(uSamplerTextureInner, hexCoord).rgb;
    vec3 deep = mix(vec3(0.12, 0.01, 0.25), vec3(0.05, 0.25, 0.5), along);
    vec3 tunnel = deep + hexes * hexes * (0.4 + 1.1 * along);

    vec3 color = mix(outer, tunnel, inner);

    // The burning crest, breathing slowly along its round.
    float pulse = 0.8 + 0.2 * sin(uTime * 3.0 + around * 2.0 * PI * 3.0);
    color = mix(color, vec3(0.45, 0.95, 1.25) * pulse, crest);

    // A sheen of the sky and a cool rim at grazing angles.
    float fresnel = pow(1.0 - facing, 3.0);
    vec3 mirrored = uInvNormalMat * reflect(-v, n);
    color += texture(uSamplerSky, mirrored).rgb * (0.1 + 0.5 * fresnel) * (1.0 - inner);
    color += vec3(0.45, 0.3, 1.0) * fresnel * 0.4;

    fFragDataColor = vec4(color, 1.0);
    // A little of the scene shows in the polished outer wall.
    fFragDataEyeNormal = vec4(n, 0.25 * (1.0 - inner));
    // As the other scene programs: no motion for a point that was at or behind
    // the previous frame's eye, and none beyond a screen a frame.
    vec2 motion = vec2(0.0);
    if (vClip.w > 1e-6 && vPreviousClip.w > 1e-6)
        motion = clamp((vClip.xy / vClip.w - vPreviousClip.xy / vPreviousClip.w) * 0.5, vec2(-1.0), vec2(1.0));
    fFragDataVelocity = vec4(motion, 0.0, 1.0);
}
