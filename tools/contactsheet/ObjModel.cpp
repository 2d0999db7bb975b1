/*
 * Reads a Wavefront OBJ text file into a flat list of triangle corners, each with position,
 * texture coordinate and normal. The corners are appended to model.corners without clearing it,
 * and lines of other kinds are ignored.
 */
#include "ObjModel.h"

#include <fstream>
#include <sstream>

bool ObjModel::load(const std::string& path, ObjModel& model)
{
    std::ifstream file(path);
    if (!file) return false;
    std::vector<glm::vec3> v, vn;
    std::vector<glm::vec2> vt;
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream in(line);
        std::string kind;
        in >> kind;
        if (kind == "v") {
            glm::vec3 p;
            in >> p.x >> p.y >> p.z;
            v.push_back(p);
        } else if (kind == "vt") {
            glm::vec2 t;
            in >> t.x >> t.y;
            vt.push_back(t);
        } else if (kind == "vn") {
            glm::vec3 n;
            in >> n.x >> n.y >> n.z;
            vn.push_back(n);
        } else if (kind == "f") {
            std::vector<Corner> face;
            std::string word;
            while (in >> word) {
                int p = 0, t = 0, n = 0;
                // Only the p/t/n form with all three indices is accepted. Any other corner ends
                // the load with false, and faces already read stay in the model.
                if (std::sscanf(word.c_str(), "%d/%d/%d", &p, &t, &n) != 3) return false;
                // Indices are 1-based and must refer to entries read earlier in the file.
                if (p < 1 || t < 1 || n < 1 || p > static_cast<int>(v.size()) || t > static_cast<int>(vt.size()) ||
                    n > static_cast<int>(vn.size()))
                    return false;
                face.push_back({v[p - 1], vt[t - 1], vn[n - 1]});
            }
            // Fan triangulation: corners 1 2 3 4 give (1,2,3) and (1,3,4). A face with fewer than
            // three corners adds nothing.
            for (std::size_t k = 1; k + 1 < face.size(); ++k) {
                model.corners.push_back(face[0]);
                model.corners.push_back(face[k]);
                model.corners.push_back(face[k + 1]);
            }
        }
    }
    return true;
}
