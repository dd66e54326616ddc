/*
 * Checks triangle data before use and builds the primitive meshes from quads of two triangles
 * each. Winding matters throughout, because it decides which side of a triangle is its front.
 */
#include "engine/physics/mesh_data.h"

#include <cmath>

namespace engine {

std::string MeshData::Problem() const {
    // Needs its own test, since a count of 0 would pass the multiple-of-3 check below.
    if (indices.empty()) return "the mesh has no triangles";
    if (indices.size() % 3 != 0) return "the index count " + std::to_string(indices.size()) + " is not a multiple of 3";
    // The negative test comes before the cast to size_t, which would turn -1 into a huge number.
    // With 4 vertices, 3 is the last valid index.
    for (size_t i = 0; i < indices.size(); ++i)
        if (indices[i] < 0 || size_t(indices[i]) >= vertices.size())
            return "index " + std::to_string(i) + " (" + std::to_string(indices[i]) + ") is outside the " +
                   std::to_string(vertices.size()) + " vertices";
    for (const Vec3& v : vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return "a vertex is not a finite number";
    return {};
}

bool PrimitiveMesh(std::string_view name, MeshData& out) {
    // The output is emptied before the name is looked at, so an unknown name leaves it empty.
    out.vertices.clear();
    out.indices.clear();
    auto quad = [&out](Vec3 a, Vec3 b, Vec3 c, Vec3 d) {  // a b c d counter-clockwise seen from the front
        // Taken before the insert, so it is the index of corner a. For the second quad it is 4,
        // giving triangles 4 5 6 and 4 6 7.
        const int base = int(out.vertices.size());
        out.vertices.insert(out.vertices.end(), {a, b, c, d});
        out.indices.insert(out.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    if (name == "Cube") {
        // Faces share no vertices: six quads make 24 vertices and 36 indices, each wound to face
        // outwards.
        const float h = 0.5f;
        quad({-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h});      // +z
        quad({h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h});  // -z
        quad({h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h});      // +x
        quad({-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h});  // -x
        quad({-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h});      // +y
        quad({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h});  // -y
        return true;
    }
    if (name == "Plane") {
        quad({-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {-5, 0, -5});
        return true;
    }
    if (name == "Quad") {
        // Starting at +x and going to -x turns the normal to -z: (-1, 0, 0) cross (-1, 1, 0) is
        // (0, 0, -1).
        quad({0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0});
        return true;
    }
    return false;
}

}  // namespace engine
