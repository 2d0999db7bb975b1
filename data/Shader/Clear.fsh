#version 150 core

// The background of the race, written over the whole G-buffer before the
// scene: the sky cube map seen through the camera, a veil of coloured clouds
// drifting towards the ship, a faint glow along the horizon of the ship's
// frame, and, while the ship is in a wormhole, a swirling tunnel of light.
// The normal targets are emptied, and the velocity is the sky's motion from
// the camera's turn since the previous frame.
in vec2 vDevice;
in vec4 vEye;                    // the view ray through this pixel, homogeneous
flat in mat4 vPreviousProjection; // world direction -> previous frame's clip space

uniform samplerCube uSamplerSky;
uniform sampler2D uSamplerClouds;
uniform float uElapsedSeconds;
uniform mat3 uInvNormalMat;
uniform float uWormAngle; // roll change since the previous frame, radians
uniform float uWormhole;  // 0 outside, 1 inside a wormhole

out vec4 fFragDataBlack0;
out vec4 fFragDataBlack1;
out vec4 fFragDataGradient;
out vec4 fFragDataVelocity;

const float PI = 3.14159265;

void main()
{
    vec3 eyeDirection = normalize(vEye.xyz / vEye.w);
    vec3 world = normalize(uInvNormalMat * eyeDirection);

    vec3 sky = texture(uSamplerSky, world).rgb;

    // Clouds on a cylinder around the direction of flight (+x), drifting
    // towards the viewer; the roll change smears them a little around it.
    // Straight along the flight there is no way around it.
    float around = abs(world.y) + abs(world.z) > 1e-6 ? atan(world.z, world.y) / (2.0 * PI) : 0.0;
    around += uWormAngle * 0.05;
    float along = world.x * 0.6;
    vec2 cloudCoord = vec2(around * 3.0, along - uElapsedSeconds * 0.015);
    vec3 clouds = texture(uSamplerClouds, cloudCoord).rgb;
    vec3 cloudsFar = texture(uSamplerClouds, cloudCoord * 0.5 + vec2(0.37, uElapsedSeconds * 0.004)).rgb;
    float veil = 0.55 - 0.35 * abs(world.y);
    vec3 color = sky + (clouds * 0.45 + cloudsFar * 0.3) * veil;

    // A soft band of light low in the view, which gives the void a horizon.
    float horizon = exp(-abs(eyeDirection.y + 0.15) * 6.0);
    color += vec3(0.05, 0.07, 0.12) * horizon;

    // The wormhole: rings of light rushing past, turning with the ship.
    if (uWormhole > 0.0) {
        float tunnel = 0.5 + 0.5 * sin(12.0 * around * 2.0 * PI + 30.0 * along - uElapsedSeconds * 8.0);
        vec3 wormhole = mix(vec3(0.25, 0.05, 0.45), vec3(0.2, 0.8, 1.0), tunnel);
        color = mix(color, wormhole, min(uWormhole, 1.0) * 0.85);
    }

    // Where this direction was on screen in the previous frame.
    vec4 previousClip = vPreviousProjection * vec4(world, 1.0);
    vec2 previousDevice = previousClip.w > 1e-5 ? previousClip.xy / previousClip.w : vDevice;

    fFragDataBlack0 = vec4(0.0);
    fFragDataBlack1 = vec4(0.0);
    fFragDataGradient = vec4(color, 1.0);
    fFragDataVelocity = vec4(clamp((vDevice - previousDevice) * 0.5, vec2(-1.0), vec2(1.0)), 0.0, 1.0);
}
