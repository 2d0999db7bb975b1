/*
 * Implements Mesh as a list of faces, each a list of corners. Faces are added with the given
 * normals or with flat normals worked out here, and append joins whole meshes. transform,
 * mapTexCoords, planarTexCoords and smoothNormals change corners in place and return the mesh.
 * toObj merges equal positions, texture coordinates and normals by their printed text before
 * writing, and writeObj creates the folders and writes the file.
 */
#include "Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

namespace {
// Unit normal by the right-hand rule for a, b, c. A triangle with no area gets +y instead of a
// division by zero.
glm::vec3 faceNormal(glm::vec3 a, glm::vec3 b, glm::vec3 c)
{
    const glm::vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    return len > 0.0f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
}

// Short, exact-enough text for a coordinate: five decimals, trailing zeros dropped.
std::string number(float v)
{
    char buf[32];
    // For example 0.5 prints "0.50000" and becomes "0.5", 2 becomes "2", and -0.000001 prints
    // "-0.00000", becomes "-0" and then "0". Tiny negatives therefore match zero when merged.
    std::snprintf(buf, sizeof buf, "%.5f", static_cast<double>(v));
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

class Table {
public:
    // Indices start at 1, as OBJ counts from 1. A line seen before gets its earlier index back, so
    // each distinct line is stored once.
    int index(const std::string& line)
    {
        auto it = mIndex.find(line);
        if (it != mIndex.end()) return it->second;
        mLines.push_back(line);
        const int i = static_cast<int>(mLines.size());
        mIndex.emplace(line, i);
        return i;
    }
    const std::vector<std::string>& lines() const { return mLines; }

private:
    std::map<std::string, int> mIndex;
    std::vector<std::string> mLines;
};
}

void Mesh::addTriangle(const Corner& a, const Corner& b, const Corner& c)
{
    mFaces.push_back({a, b, c});
}

void Mesh::addQuad(const Corner& a, const Corner& b, const Corner& c, const Corner& d)
{
    mFaces.push_back({a, b, c, d});
}

void Mesh::addFlatTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec2 ta, glm::vec2 tb, glm::vec2 tc)
{
    const glm::vec3 n = faceNormal(a, b, c);
    addTriangle({a, ta, n}, {b, tb, n}, {c, tc, n});
}

void Mesh::addFlatQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d,
                       glm::vec2 ta, glm::vec2 tb, glm::vec2 tc, glm::vec2 td)
{
    // Adds the normals of both triangles so a bent quad gets the average. If they cancel, the face
    // gets +y.
    const glm::vec3 n = faceNormal(a, b, c) + faceNormal(a, c, d);
    const glm::vec3 nn = glm::length(n) > 0.0f ? glm::normalize(n) : glm::vec3(0, 1, 0);
    addQuad({a, ta, nn}, {b, tb, nn}, {c, tc, nn}, {d, td, nn});
}

void Mesh::append(const Mesh& other)
{
    mFaces.insert(mFaces.end(), other.mFaces.begin(), other.mFaces.end());
}

Mesh& Mesh::transform(const glm::mat4& m)
{
    // The inverse transpose keeps normals perpendicular to the surface under unequal scaling, for
    // example scale (2, 1, 1).
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
    // A negative determinant means the matrix mirrors; reversing the corners turns the winding
    // back.
    const bool mirrors = glm::determinant(glm::mat3(m)) < 0.0f;
    for (Face& f : mFaces) {
        for (Corner& c : f) {
            c.p = glm::vec3(m * glm::vec4(c.p, 1.0f));
            const glm::vec3 n = normalMatrix * c.n;
            c.n = glm::length(n) > 0.0f ? glm::normalize(n) : c.n;
        }
        if (mirrors) std::reverse(f.begin(), f.end());
    }
    return *this;
}

Mesh& Mesh::mapTexCoords(float u0, float v0, float u1, float v1)
{
    for (Face& f : mFaces)
        for (Corner& c : f) c.t = {u0 + (u1 - u0) * c.t.x, v0 + (v1 - v0) * c.t.y};
    return *this;
}

Mesh& Mesh::planarTexCoords(int uAxis, int vAxis, glm::vec2 min, glm::vec2 max)
{
    // Faces seen edge-on from the projection (the walls of an extrusion) would get no
    // texture direction; they take the third axis in place of the one they run along.
    const int depthAxis = 3 - uAxis - vAxis;
    for (Face& f : mFaces) {
        auto project = [&](int a, int b) {
            for (Corner& c : f) c.t = {(c.p[a] - min.x) / (max.x - min.x), (c.p[b] - min.y) / (max.y - min.y)};
            const glm::vec2 d1 = f[1].t - f[0].t, d2 = f[2].t - f[0].t;
            // Tests whether the first three corners have a non-zero signed area in texture space.
            return std::fabs(d1.x * d2.y - d1.y * d2.x) > 1e-8f;
        };
        // Tries (u, v), then (u, depth), then (depth, v); the last projection stays even if it is
        // also flat.
        if (!project(uAxis, vAxis) && !project(uAxis, depthAxis)) project(depthAxis, vAxis);
    }
    return *this;
}

Mesh& Mesh::smoothNormals()
{
    // Corners that match to five decimals count as one position.
    auto key = [](glm::vec3 p) { return number(p.x) + ' ' + number(p.y) + ' ' + number(p.z); };
    std::map<std::string, glm::vec3> sums;
    for (const Face& f : mFaces) {
        glm::vec3 n(0.0f);
        for (std::size_t i = 1; i + 1 < f.size(); ++i)
            n += glm::cross(f[i].p - f[0].p, f[i + 1].p - f[0].p);
        for (const Corner& c : f) sums[key(c.p)] += n;
    }
    for (Face& f : mFaces)
        for (Corner& c : f) {
            const glm::vec3 s = sums[key(c.p)];
            // A position whose summed normal is zero keeps its old normal.
            if (glm::length(s) > 0.0f) c.n = glm::normalize(s);
        }
    return *this;
}

std::size_t Mesh::triangleCount() const
{
    std::size_t n = 0;
    // A face with k corners fans into k - 2 triangles, for example a quad gives 2.
    for (const Face& f : mFaces) n += f.size() - 2;
    return n;
}

std::string Mesh::toObj(const std::string& header) const
{
    Table positions, texCoords, normals;
    std::ostringstream faces;
    // Indices are handed out in the order corners first appear, and the tables print in that same
    // order, so each f index points at the right line.
    for (const Face& f : mFaces) {
        faces << 'f';
        for (const Corner& c : f) {
            const int p = positions.index(number(c.p.x) + ' ' + number(c.p.y) + ' ' + number(c.p.z));
            const int t = texCoords.index(number(c.t.x) + ' ' + number(c.t.y));
            const int n = normals.index(number(c.n.x) + ' ' + number(c.n.y) + ' ' + number(c.n.z));
            faces << ' ' << p << '/' << t << '/' << n;
        }
        faces << '\n';
    }
    std::ostringstream out;
    out << "# " << header << '\n';
    for (const auto& l : positions.lines()) out << "v " << l << '\n';
    for (const auto& l : texCoords.lines()) out << "vt " << l << '\n';
    for (const auto& l : normals.lines()) out << "vn " << l << '\n';
    out << faces.str();
    return out.str();
}

bool Mesh::writeObj(const std::string& path, const std::string& header) const
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << toObj(header);
    file.close();
    // The stream is checked after close, so a failure while flushing also counts as a failed
    // write.
    if (!file) {
        std::cerr << "modelgen: cannot write " << path << '\n';
        return false;
    }
    return true;
}
