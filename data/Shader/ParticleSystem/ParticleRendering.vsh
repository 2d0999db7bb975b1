#version 150
// A particle as a point sprite: its size is the record's w in scene units,
// seen from the camera; it shrinks and fades as its life runs out.
in vec4 aPosition;
in vec4 aVelocity;
in float aLifetime;
in int aRandomSeed;

uniform mat4 uProjectionMatrix;
uniform mat4 uViewMatrix;
uniform float uViewportHeight;

out float vLife;     // 1 when born, 0 when it dies
flat out int vSeed;

void main()
{
    vec4 eye = uViewMatrix * vec4(aPosition.xyz, 1.0);
    gl_Position = uProjectionMatrix * eye;
    vLife = clamp(aVelocity.w / max(aLifetime, 1e-4), 0.0, 1.0);
    vSeed = aRandomSeed;
    float distance = max(-eye.z, 0.05);
    float size = aPosition.w * uProjectionMatrix[1][1] * 0.5 * uViewportHeight / distance;
    gl_PointSize = clamp(size * (0.4 + 0.6 * vLife), 1.0, 64.0);
}
