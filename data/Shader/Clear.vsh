#version 150 core

// The full-screen quad of the background, at the far plane. What does not
// change across the quad is worked out here, once per corner, rather than for
// every pixel: the view ray (a homogeneous point, so it interpolates exactly)
// and the matrix from a world direction to where the previous frame showed it.
in vec3 aPosition;

uniform mat4 uProjectionMatrixInverse;
uniform mat3 uPreviousInvNormalMat;

out vec2 vDevice;
out vec4 vEye;
flat out mat4 vPreviousProjection;

void main()
{
    vDevice = aPosition.xy;
    vEye = uProjectionMatrixInverse * vec4(aPosition.xy, 1.0, 1.0);
    vPreviousProjection = inverse(uProjectionMatrixInverse) * mat4(inverse(uPreviousInvNormalMat));
    gl_Position = vec4(aPosition.xy, 1.0, 1.0);
}
