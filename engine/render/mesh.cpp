/*
 * Builds the primitive shapes and computes bounds and normals for any mesh. The round shapes are
 * profiles, lists of height and radius, that Revolve sweeps about the y axis; Cap closes the
 * cylinder's ends and Grid makes the flat shapes. These helpers append to the mesh they are given
 * and offset their indices by the vertices already there, so one mesh can be put together from
 * several calls. Each keeps the outward winding that the header promises.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

Bounds Mesh::bounds() const {
    Bounds b;
    // A mesh without vertices gives a zero box at the origin.
    if (vertices.empty()) return b;
    // Starting from a real vertex keeps the origin out of the box: vertices with x from 3 to 5
    // give a minimum of 3, not 0.
    b.min = b.max = vertices[0];
    for (const Vec3& v : vertices) {
        b.min = glm::min(b.min, v);
        b.max = glm::max(b.max, v);
    }
    return b;
}

// Replaces all normals. Smoothing goes by index, not by position, so vertices at the same place
// but stored separately, as at the cube's edges, keep separate normals.
void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vec3(0));
    // Written as t + 2 < size because size - 2 would wrap round for an empty list; one or two
    // leftover indices are ignored.
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const std::uint32_t i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
        // A triangle with an index out of range is left out whole, before any vertex is read
        // through it.
        if (i0 >= vertices.size() || i1 >= vertices.size() || i2 >= vertices.size()) continue;
        // Unnormalised: the cross product's length is twice the triangle's area.
        const Vec3 n = glm::cross(vertices[i1] - vertices[i0], vertices[i2] - vertices[i0]);
        normals[i0] += n;
        normals[i1] += n;
        normals[i2] += n;
    }
    for (Vec3& n : normals) {
        const float len = glm::length(n);
        // Vertices that no triangle uses, or whose triangles are empty or cancel out, have no
        // direction to normalise; they get the up vector instead of a division by zero.
        n = len > 1e-12f ? n / len : math::kUp;
    }
}

namespace {

// One point of a profile turned about the y axis: height, radius, and the normal's (up, out) parts.
struct ProfilePoint {
    float y, r, ny, nr;
};

// Turns the profile (bottom to top) about the y axis into a closed band of triangles.
void Revolve(Mesh& m, const std::vector<ProfilePoint>& profile, int segments) {
    // Each profile point becomes a row of `segments` vertices, and each pair of neighbouring rows
    // a band of quads. The profile must run from bottom to top, as the reverse order would turn
    // the triangles inward.
    const auto base = std::uint32_t(m.vertices.size());
    for (const ProfilePoint& p : profile)
        for (int j = 0; j < segments; ++j) {
            const float a = 2.0f * math::kPi * float(j) / float(segments);
            const float c = std::cos(a), s = std::sin(a);
            m.vertices.push_back({p.r * c, p.y, p.r * s});
            m.normals.push_back(glm::normalize(Vec3{p.nr * c, p.ny, p.nr * s}));
        }
    const auto seg = std::uint32_t(segments);
    for (std::uint32_t i = 0; i + 1 < profile.size(); ++i)
        for (std::uint32_t j = 0; j < seg; ++j) {
            const std::uint32_t a = base + i * seg + j, b = base + (i + 1) * seg + j;
            // The modulo joins the last column to the first, so the seam needs no second set of
            // vertices: with 24 segments, column 23 connects to column 0.
            const std::uint32_t b1 = base + (i + 1) * seg + (j + 1) % seg, a1 = base + i * seg + (j + 1) % seg;
            // Rows of radius 0 (poles) make one of the two triangles empty: leave it out.
            if (profile[i + 1].r > 0) m.indices.insert(m.indices.end(), {a, b, b1});
            if (profile[i].r > 0) m.indices.insert(m.indices.end(), {a, b1, a1});
        }
}

// A flat disc at height y facing up (+y) or down.
void Cap(Mesh& m, float y, float r, bool up, int segments) {
    // The centre vertex comes first and the rim follows it, so rim vertex j is at center + 1 + j.
    // The cap has its own rim vertices, even where a side wall already has some there, because
    // their normals differ.
    const auto center = std::uint32_t(m.vertices.size());
    const Vec3 n = up ? math::kUp : -math::kUp;
    m.vertices.push_back({0, y, 0});
    m.normals.push_back(n);
    for (int j = 0; j < segments; ++j) {
        const float a = 2.0f * math::kPi * float(j) / float(segments);
        m.vertices.push_back({r * std::cos(a), y, r * std::sin(a)});
        m.normals.push_back(n);
    }
    const auto seg = std::uint32_t(segments);
    for (std::uint32_t j = 0; j < seg; ++j) {
        const std::uint32_t p = center + 1 + j, q = center + 1 + (j + 1) % seg;
        // Angles run from +x towards +z, and in that order the triangles face down; the upper cap
        // swaps the two rim vertices.
        if (up) m.indices.insert(m.indices.end(), {center, q, p});
        else m.indices.insert(m.indices.end(), {center, p, q});
    }
}

// A grid on the plane spanned by u and v (cross(u, v) is the facing), `cells` squares a side.
void Grid(Mesh& m, const Vec3& u, const Vec3& v, float size, int cells) {
    const Vec3 n = glm::normalize(glm::cross(u, v));
    const auto base = std::uint32_t(m.vertices.size());
    // A side of `cells` squares has cells + 1 vertices, and v varies fastest. With 10 cells a row
    // is 11 long, so i = 2, j = 3 is vertex 25, its neighbour along u is 36 and along v 26.
    const int row = cells + 1;
    for (int i = 0; i <= cells; ++i)
        for (int j = 0; j <= cells; ++j) {
            const float a = (float(i) / float(cells) - 0.5f) * size, b = (float(j) / float(cells) - 0.5f) * size;
            m.vertices.push_back(u * a + v * b);
            m.normals.push_back(n);
        }
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j) {
            const auto p = base + std::uint32_t(i * row + j);
            const auto pu = p + std::uint32_t(row), pv = p + 1, puv = p + std::uint32_t(row) + 1;
            m.indices.insert(m.indices.end(), {p, pu, puv, p, puv, pv});
        }
}

std::shared_ptr<Mesh> Named(const char* name) {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    return m;
}

}  // namespace

std::shared_ptr<Mesh> Meshes::Cube() {
    auto m = Named("Cube");
    // Each face: its normal n and two edge directions u, v with cross(u, v) = n.
    const Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    // Swapping u and v on the opposite face reverses the cross product, which keeps both faces
    // wound outward.
    const Vec3 faces[6][3] = {{x, y, z}, {-x, z, y}, {y, z, x}, {-y, x, z}, {z, x, y}, {-z, y, x}};
    for (const auto& f : faces) {
        const Vec3 n = f[0], u = f[1], v = f[2];
        const auto base = std::uint32_t(m->vertices.size());
        for (const Vec3& corner : {-u - v, u - v, u + v, -u + v}) {
            // For the +x face the first corner is (1, -1, -1) * 0.5 = (0.5, -0.5, -0.5). Four
            // vertices per face, 24 in all, keep the shading flat.
            m->vertices.push_back((n + corner) * 0.5f);
            m->normals.push_back(n);
        }
        m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return m;
}

std::shared_ptr<Mesh> Meshes::Sphere(int segments, int rings) {
    // Fewer than 3 segments enclose no volume, and fewer than 2 rings leave only the poles.
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    auto m = Named("Sphere");
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= rings; ++i) {
        const float phi = math::kPi * float(i) / float(rings);
        // The sine of a rounded pi need not be exactly 0, and Revolve recognises a pole by its
        // radius, so both ends are set outright. With the default 24 segments and 16 rings this
        // leaves 720 triangles.
        const float r = i == 0 || i == rings ? 0.0f : std::sin(phi);
        profile.push_back({-0.5f * std::cos(phi), 0.5f * r, -std::cos(phi), r});
    }
    Revolve(*m, profile, segments);
    return m;
}

std::shared_ptr<Mesh> Meshes::Capsule(int segments, int rings) {
    segments = std::max(segments, 3);
    // Each end gets half the rings, rounded down but at least one: 16 gives 8 and 7 gives 3.
    const int half = std::max(rings / 2, 1);
    auto m = Named("Capsule");
    const float radius = 0.5f, offset = 1.0f - radius;  // centres of the end spheres
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= half; ++i) {
        const float phi = 0.5f * math::kPi * float(i) / float(half);
        const float r = i == 0 ? 0.0f : std::sin(phi);
        profile.push_back({-offset - radius * std::cos(phi), radius * r, -std::cos(phi), r});
    }
    // This half starts with its own equator row at y = 0.5, while the lower one ended at y = -0.5;
    // Revolve joins the two rows into the straight side.
    for (int i = 0; i <= half; ++i) {
        const float phi = 0.5f * math::kPi * (1.0f + float(i) / float(half));
        const float r = i == half ? 0.0f : std::sin(phi);
        profile.push_back({offset - radius * std::cos(phi), radius * r, -std::cos(phi), r});
    }
    Revolve(*m, profile, segments);
    return m;
}

std::shared_ptr<Mesh> Meshes::Cylinder(int segments) {
    segments = std::max(segments, 3);
    auto m = Named("Cylinder");
    // The side normals point straight out and the caps bring their own vertices, so the rims stay
    // sharp.
    Revolve(*m, {{-1, 0.5f, 0, 1}, {1, 0.5f, 0, 1}}, segments);
    Cap(*m, -1, 0.5f, false, segments);
    Cap(*m, 1, 0.5f, true, segments);
    return m;
}

std::shared_ptr<Mesh> Meshes::Plane() {
    auto m = Named("Plane");
    Grid(*m, {0, 0, 1}, {1, 0, 0}, 10, 10);
    return m;
}

std::shared_ptr<Mesh> Meshes::Quad() {
    auto m = Named("Quad");
    // cross(+y, +x) is -z, which gives the quad its facing; swapping the two vectors would turn it
    // round.
    Grid(*m, {0, 1, 0}, {1, 0, 0}, 1, 1);
    return m;
}

bool Meshes::IsPrimitive(std::string_view name) {
    // Keep this list in step with the names in Primitive; both match case exactly.
    for (const char* p : {"Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"})
        if (name == p) return true;
    return false;
}

// Each call builds a new mesh, so sharing is up to the caller; Render::FindMesh keeps the first
// one it gets.
std::shared_ptr<Mesh> Meshes::Primitive(std::string_view name) {
    if (name == "Cube") return Cube();
    if (name == "Sphere") return Sphere();
    if (name == "Capsule") return Capsule();
    if (name == "Cylinder") return Cylinder();
    if (name == "Plane") return Plane();
    if (name == "Quad") return Quad();
    return nullptr;
}

}  // namespace engine
