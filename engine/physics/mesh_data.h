#pragma once
// Triangle meshes for mesh colliders. A triangle (a, b, c) faces the side its normal
// cross(b - a, c - a) points to; rays only hit mesh triangles from their front side.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct MeshData {
    std::vector<Vec3> vertices;
    std::vector<int> indices;  // three per triangle

    // Empty when the data is usable, else why not.
    std::string Problem() const;
};

// The built-in primitives: "Cube" (1 x 1 x 1, centred), "Plane" (10 x 10 in x/z at y = 0,
// facing up) and "Quad" (1 x 1 in x/y at z = 0, facing -z). False for any other name.
bool PrimitiveMesh(std::string_view name, MeshData& out);

}  // namespace engine
