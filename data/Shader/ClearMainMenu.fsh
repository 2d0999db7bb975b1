#version 150 core

// The menu's background: the sky cube map seen through the menu camera, with
// a dark vignette that keeps the menu text readable.
in vec2 vScreen;

uniform samplerCube uSamplerSky;
uniform mat4 uProjectionMatrixInverse;
uniform mat3 uInvNormalMat;

out vec4 fFragDataBlack0;
out vec4 fFragDataBlack1;
out vec4 fFragDataGradient;
out vec4 fFragDataVelocity;

void main()
{
    vec4 eye = uProjectionMatrixInverse * vec4(vScreen, 1.0, 1.0);
    vec3 world = normalize(uInvNormalMat * normalize(eye.xyz / eye.w));
    float vignette = 1.0 - 0.45 * dot(vScreen, vScreen) * 0.5;
    fFragDataBlack0 = vec4(0.0);
    fFragDataBlack1 = vec4(0.0);
    fFragDataGradient = vec4(texture(uSamplerSky, world).rgb * vignette, 1.0);
    fFragDataVelocity = vec4(0.0, 0.0, 0.0, 1.0);
}
