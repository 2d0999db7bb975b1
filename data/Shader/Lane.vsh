#version 150 core

// Bends the shared lane strip along a track. Strip vertex (i, +-0.5) is
// placed at sample i of uSampleCount within uSplineRange (in units of one
// sample), read from the track's frame texture (row = frame: position, up,
// side), moved sideways by the lane's offset and across the lane by
// uLaneWidth, and lifted along the up vector by uNormalOffset + z (decals lie
// just above their lane).
in vec4 aPosition;

uniform sampler2D uPolyLine;
uniform float uSampleCount;
uniform float uLaneOffset;
uniform float uLaneWidth;
uniform float uNormalOffset;
uniform float uTextureScale;
uniform vec3 uSplineRange;

uniform mat4 uModelViewProjectionMatrix;
uniform mat4 uModelViewMatrix;
uniform mat4 uPreviousModelViewProjectionMatrix;
uniform mat3 uNormalMatrix;

out vec2 vTexCoord;   // x across the lane (0 to 1), y along it in lane widths
out float vProgress;  // 0 at the start of the drawn piece, 1 at its end
out vec3 vEyePosition;
out vec3 vEyeNormal;
out vec3 vEyeSide;
out vec4 vClip;
out vec4 vPreviousClip;

vec4 frameRow(float texel, float t)
{
    float rows = float(textureSize(uPolyLine, 0).y);
    return texture(uPolyLine, vec2((texel + 0.5) / 3.0, (t * (rows - 1.0) + 0.5) / rows));
}

void main()
{
    float count = max(uSampleCount, 1e-3);
    float progress = clamp(aPosition.x / count, 0.0, 1.0);
    float t = clamp(mix(uSplineRange.x, uSplineRange.y, progress) / count, 0.0, 1.0);

    vec3 position = frameRow(0.0, t).xyz;
    vec3 up = normalize(frameRow(1.0, t).xyz);
    vec3 side = normalize(frameRow(2.0, t).xyz);
    vec3 world = position + side * (uLaneOffset + aPosition.y * uLaneWidth) + up * (uNormalOffset + uSplineRange.z);

    vTexCoord = vec2(aPosition.y + 0.5, progress * uTextureScale);
    vProgress = progress;
    vEyePosition = (uModelViewMatrix * vec4(world, 1.0)).xyz;
    vEyeNormal = uNormalMatrix * up;
    vEyeSide = uNormalMatrix * side;
    vClip = uModelViewProjectionMatrix * vec4(world, 1.0);
    vPreviousClip = uPreviousModelViewProjectionMatrix * vec4(world, 1.0);
    gl_Position = vClip;
}
