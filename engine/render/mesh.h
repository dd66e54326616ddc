#pragma once
// Triangle meshes: the primitives made in code, meshes registered by name, and baked copies of
// skinned meshes. Used by renderers, mesh colliders and the desktop front end.
//
// Winding: for every triangle (a, b, c), cross(b - a, c - a) points out of the face, the same
// way as the vertex normals.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct Bounds {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};
    Vec3 size() const { return max - min; }
    Vec3 center() const { return (min + max) * 0.5f; }
};

struct Mesh {
    std::string name;
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;            // one per vertex
    std::vector<std::uint32_t> indices;  // three per triangle
    // Skinned meshes only (else empty): up to four bones per vertex and their weights, which
    // add up to 1 (all zero: the vertex follows no bone).
    std::vector<std::array<std::uint8_t, 4>> boneIndices;
    std::vector<Vec4> boneWeights;

    size_t triangleCount() const { return indices.size() / 3; }
    bool skinned() const { return !boneWeights.empty(); }
    Bounds bounds() const;
    // Smooth normals from the triangles, weighted by their areas.
    void RecalculateNormals();
};

struct Meshes {
    // "Cube", "Sphere", "Capsule", "Cylinder", "Plane" or "Quad"; null for other names.
    static std::shared_ptr<Mesh> Primitive(std::string_view name);
    static bool IsPrimitive(std::string_view name);

    static std::shared_ptr<Mesh> Cube();                                      // 1 x 1 x 1, centred
    static std::shared_ptr<Mesh> Sphere(int segments = 24, int rings = 16);  // radius 0.5
    static std::shared_ptr<Mesh> Capsule(int segments = 24, int rings = 16); // radius 0.5, height 2, along y
    static std::shared_ptr<Mesh> Cylinder(int segments = 24);                // radius 0.5, height 2, along y
    static std::shared_ptr<Mesh> Plane();                                     // 10 x 10 on x-z, facing +y
    static std::shared_ptr<Mesh> Quad();                                      // 1 x 1 on x-y, facing -z
};

}  // namespace engine
