#version 150 core

// Blockers and the arrow signs: normal-mapped models that stand still; the
// fragment stage makes their warning colours flash.
in vec3 aPosition;
in vec3 aNormal;
in vec2 aTexCoord;
in vec3 aTangent;

uniform mat4 uModelViewProjectionMatrix;
uniform mat4 uModelViewMatrix;
uniform mat4 uPreviousModelViewProjectionMatrix;
uniform mat3 uNormalMatrix;
uniform float uRuntime;
uniform float uEntityID;

out vec3 vEyePosition;
out vec3 vEyeNormal;
out vec3 vEyeTangent;
out vec2 vTexCoord;
out vec4 vClip;
out vec4 vPreviousClip;
// Where this blocker is in its flash cycle, 0 dark to 1 lit; neighbours are
// out of step so a row of them does not blink as one.
out float vFlash;

void main()
{
    vec4 position = vec4(aPosition, 1.0);
    vEyePosition = (uModelViewMatrix * position).xyz;
    vEyeNormal = uNormalMatrix * aNormal;
    vEyeTangent = uNormalMatrix * aTangent;
    vTexCoord = aTexCoord;
    vClip = uModelViewProjectionMatrix * position;
    vPreviousClip = uPreviousModelViewProjectionMatrix * position;
    vFlash = 0.5 + 0.5 * sin(uRuntime * 5.0 + uEntityID * 2.399);
    gl_Position = vClip;
}
