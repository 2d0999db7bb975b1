#version 150 core

// One glyph of a geometry font: the normalised mesh point (x, y in [0, 1]:
// x along the baseline, y from the font's top down to its bottom; z the
// extrusion depth) is placed on the glyph's bicubic patch (power-basis
// coefficients uPatchX, uPatchY, uPatchZ per world coordinate) and raised
// along the patch's normal by its depth, towards the side the text is read
// from: so the mesh's triangles face outwards counter-clockwise.
in vec4 aPosition;
in vec4 aNormal;
in vec4 aTexCoord;

uniform mat4 uPatchX;
uniform mat4 uPatchY;
uniform mat4 uPatchZ;
uniform mat4 uTransformation;
uniform mat4 uViewProjection;

out vec3 vNormal;
out vec2 vTexCoord;

vec3 patchAt(vec4 s, vec4 t)
{
    return vec3(dot(s, uPatchX * t), dot(s, uPatchY * t), dot(s, uPatchZ * t));
}

void main()
{
    float u = aPosition.x;
    float v = aPosition.y;
    vec4 s = vec4(u * u * u, u * u, u, 1.0);
    vec4 t = vec4(v * v * v, v * v, v, 1.0);
    vec4 ds = vec4(3.0 * u * u, 2.0 * u, 1.0, 0.0);
    vec4 dt = vec4(3.0 * v * v, 2.0 * v, 1.0, 0.0);
    vec3 point = patchAt(s, t);
    vec3 alongS = patchAt(ds, t);
    vec3 alongT = patchAt(s, dt);
    // t runs down from the top edge, so s x t points away from the reader.
    vec3 depth = cross(alongT, alongS);
    float depthLength = length(depth);
    depth = depthLength > 0.0 ? depth / depthLength : vec3(0.0, 0.0, 1.0);

    // The mesh normal lives in the mesh's (x, y, z) frame; the patch frame maps it to the world.
    mat3 frame = mat3(alongS, alongT, depth);
    vec3 normal = abs(determinant(frame)) > 1e-12 ? transpose(inverse(frame)) * aNormal.xyz : aNormal.xyz;
    vNormal = normalize(mat3(uTransformation) * normal + vec3(0.0, 0.0, 1e-6));
    vTexCoord = aTexCoord.xy;
    gl_Position = uViewProjection * uTransformation * vec4(point + aPosition.z * depth, 1.0);
}
