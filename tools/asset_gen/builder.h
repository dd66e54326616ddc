#pragma once
// Low-poly mesh building for the asset generator. Everything is authored in the engine's space
// (x right, y up, z forward, left-handed), metres; the writer converts to glTF's space.
// Triangles wind so that cross(b - a, c - a) points out of the face.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace asset_gen {

using glm::mat4;
using glm::vec2;
using glm::vec3;
using glm::vec4;

// Up to four bones per vertex; unskinned meshes leave these empty.
struct Skin {
    std::array<std::uint8_t, 4> joints{0, 0, 0, 0};
    vec4 weights{1, 0, 0, 0};
};

struct Geo {
    std::vector<vec3> pos, nor;
    std::vector<Skin> skin;  // empty, or one per vertex
    std::vector<std::uint32_t> idx;

    size_t triangles() const { return idx.size() / 3; }
    void bounds(vec3& lo, vec3& hi) const;

    // One flat triangle / convex planar polygon; flipped if needed so it faces `out`.
    void tri(vec3 a, vec3 b, vec3 c, vec3 out);
    void poly(std::vector<vec3> pts, vec3 out);
    // A triangle with its own vertex normals, wound to face along the normals' average.
    void smoothTri(vec3 a, vec3 b, vec3 c, vec3 na, vec3 nb, vec3 nc);

    // Appends `g` moved by `m` (normals follow; mirrored transforms keep faces outward).
    void add(const Geo& g, const mat4& m = mat4(1));
    void transform(const mat4& m);
};

// ---- transforms ----
mat4 T(vec3 v);
mat4 S(vec3 v);
mat4 Rx(float degrees);
mat4 Ry(float degrees);
mat4 Rz(float degrees);

// ---- solids ----
// Convex solid from its corner points, flat faced: the eight corners of a box-like hexahedron
// in the order (x-,y-,z-), (x+,y-,z-), (x+,y+,z-), (x-,y+,z-), then the same with z+.
Geo Hexa(const std::array<vec3, 8>& c);
Geo Box(vec3 lo, vec3 hi);
// Box with its edges chamfered by `b` (flat faces; reads well with toon light).
Geo Bevel(vec3 lo, vec3 hi, float b);
// Surface of revolution about y: `profile` is (radius, height) walked so that the surface's
// outside is on the right (bottom axis -> out -> up -> back in gives a closed solid).
// `segments` around, starting on +x; `smooth` shades round the axis, else flat facets.
// `closed` joins the last profile point back to the first (a ring).
Geo Lathe(const std::vector<vec2>& profile, int segments, bool smooth, bool closed = false,
          const std::function<float(int segment, int point)>& radiusScale = nullptr);
// Closed cylinder / frustum about y from y0 to y1.
Geo Cyl(float r0, float r1, float y0, float y1, int segments, bool smooth = false);
// Low-poly sphere of radius r at the origin.
Geo Ball(float r, int segments, int rings);
// Transform that takes a y-aligned part to run from `a` to `b` (for rods, legs, arms).
mat4 Along(vec3 a, vec3 b);
// A rod of square section `w` from a to b.
Geo Rod(vec3 a, vec3 b, float w);

}  // namespace asset_gen
