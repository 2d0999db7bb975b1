#version 150
// One simulation step of a particle: it moves by its velocity, slows a little
// and ages by the elapsed time. New particles come in with an elapsed time of 0.
in vec4 aPosition;   // xyz position, w the emitter's size value
in vec4 aVelocity;   // xyz velocity, w the life left in seconds
in float aLifetime;  // the whole lifetime in seconds
in int aRandomSeed;

uniform float uElapsedTime;

out vec4 vPosition;
out vec4 vVelocity;
out float vLifetime;
flat out int vSeed;

void main()
{
    float dt = uElapsedTime;
    vPosition = vec4(aPosition.xyz + aVelocity.xyz * dt, aPosition.w);
    // A gentle drag, so bursts spread and then hang in the air.
    vVelocity = vec4(aVelocity.xyz * exp(-0.5 * dt), aVelocity.w - dt);
    vLifetime = aLifetime;
    vSeed = aRandomSeed;
}
