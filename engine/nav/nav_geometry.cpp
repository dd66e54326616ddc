/*
 * Appends triangles and boxes to the input lists of a mesh build.
 */
#include "engine/nav/nav_geometry.h"

namespace engine {

void NavGeometry::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, NavArea area) {
    // Must be read before the pushes: with 6 vertices stored, the new triangle gets indices 6, 7
    // and 8.
    const int base = int(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    indices.insert(indices.end(), {base, base + 1, base + 2});
    areas.push_back(area);
}

void NavGeometry::AddBox(const Mat4& toWorld, const Vec3& center, const Vec3& size, NavArea area) {
    boxes.push_back({toWorld, center, size, area});
}

}  // namespace engine
