/*
 * Builds triangle meshes out of simple solids. The shape functions work out corner points and hand
 * them to tri, poly or smoothTri, which drop degenerate input, pick the winding from an outward
 * hint and append to the pos, nor and idx arrays of a Geo. Finished parts are merged by add under
 * a transform, which keeps normals and winding right when the matrix stretches or mirrors. Faces
 * do not share vertices here, so flat ones keep hard edges. Whatever appends vertices must leave
 * skin either empty or as long as pos.
 */
#include "builder.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace asset_gen {

namespace {

constexpr float kPi = 3.14159265358979323846f;

// Newell's method: summing over every edge tolerates collinear corners, where one cross product
// could come out zero. The length is twice the area, so a unit square walked counter-clockwise in
// xy gives (0, 0, 2).
vec3 Newell(const std::vector<vec3>& p) {
    vec3 n(0);
    for (size_t i = 0; i < p.size(); ++i) {
        const vec3& a = p[i];
        const vec3& b = p[(i + 1) % p.size()];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return n;
}

vec3 Centroid(const std::vector<vec3>& p) {
    vec3 c(0);
    for (const vec3& v : p) c += v;
    return c / float(p.size());
}

// Vertices added without skin data get the default Skin, joint 0 at full weight; an unskinned mesh
// stays unskinned.
void PadSkin(Geo& g) {
    if (!g.skin.empty()) g.skin.resize(g.pos.size());
}

}  // namespace

// With no vertices the box stays inverted, lo at 1e9 and hi at -1e9.
void Geo::bounds(vec3& lo, vec3& hi) const {
    lo = vec3(1e9f);
    hi = vec3(-1e9f);
    for (const vec3& p : pos) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
}

// Only the side `out` points to matters, not its length; the stored normal comes from the corners.
// Slivers are dropped because their normal cannot be normalised, and Lathe relies on that where
// its profile touches the axis.
void Geo::tri(vec3 a, vec3 b, vec3 c, vec3 out) {
    vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    if (len < 1e-10f) return;
    n /= len;
    if (glm::dot(n, out) < 0) {
        std::swap(b, c);
        n = -n;
    }
    const auto base = std::uint32_t(pos.size());
    pos.insert(pos.end(), {a, b, c});
    nor.insert(nor.end(), {n, n, n});
    idx.insert(idx.end(), {base, base + 1, base + 2});
    PadSkin(*this);
}

void Geo::smoothTri(vec3 a, vec3 b, vec3 c, vec3 na, vec3 nb, vec3 nc) {
    vec3 n = glm::cross(b - a, c - a);
    if (glm::length(n) < 1e-10f) return;
    if (glm::dot(n, na + nb + nc) < 0) {
        std::swap(b, c);
        // The normals must change places together with their corners, or each would shade the
        // wrong vertex.
        std::swap(nb, nc);
    }
    const auto base = std::uint32_t(pos.size());
    pos.insert(pos.end(), {a, b, c});
    nor.insert(nor.end(), {glm::normalize(na), glm::normalize(nb), glm::normalize(nc)});
    idx.insert(idx.end(), {base, base + 1, base + 2});
    PadSkin(*this);
}

// Corners may come in any order: they are sorted by angle around their centroid in the plane
// across `out`, so Hexa and Bevel need not care how they list them. That only works for convex
// outlines.
void Geo::poly(std::vector<vec3> pts, vec3 out) {
    if (pts.size() < 3) return;
    out = glm::normalize(out);
    const vec3 c = Centroid(pts);
    // The helper axis must not be parallel to `out`, so faces looking nearly straight up or down
    // use x instead of y.
    vec3 u = std::abs(out.y) < 0.9f ? glm::cross(out, vec3(0, 1, 0)) : glm::cross(out, vec3(1, 0, 0));
    u = glm::normalize(u);
    const vec3 v = glm::cross(out, u);
    std::stable_sort(pts.begin(), pts.end(), [&](const vec3& a, const vec3& b) {
        return std::atan2(glm::dot(a - c, v), glm::dot(a - c, u)) < std::atan2(glm::dot(b - c, v), glm::dot(b - c, u));
    });
    vec3 n = Newell(pts);
    if (glm::length(n) < 1e-10f) return;
    n = glm::normalize(n);
    if (glm::dot(n, out) < 0) {
        std::reverse(pts.begin(), pts.end());
        n = -n;
    }
    const auto base = std::uint32_t(pos.size());
    for (const vec3& p : pts) {
        pos.push_back(p);
        nor.push_back(n);
    }
    for (std::uint32_t i = 1; i + 1 < pts.size(); ++i) {
        const vec3 a = pts[0], b = pts[i], d = pts[i + 1];
        // Collinear corners make an empty fan triangle; its indices are left out while its
        // vertices stay.
        if (glm::length(glm::cross(b - a, d - a)) < 1e-12f) continue;
        idx.insert(idx.end(), {base, base + i, base + i + 1});
    }
    PadSkin(*this);
}

void Geo::add(const Geo& g, const mat4& m) {
    // The inverse transpose keeps normals perpendicular under uneven scaling. It needs an
    // invertible matrix, so no axis may be scaled to zero.
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    const bool mirror = glm::determinant(glm::mat3(m)) < 0;
    const auto base = std::uint32_t(pos.size());
    // The first skinned part added to an unskinned mesh gives the vertices already there a default
    // Skin, so that the new entries line up with their own vertices.
    if (!g.skin.empty() && skin.empty()) skin.resize(pos.size());
    for (size_t i = 0; i < g.pos.size(); ++i) {
        pos.push_back(vec3(m * vec4(g.pos[i], 1)));
        nor.push_back(glm::normalize(nm * g.nor[i]));
    }
    if (!g.skin.empty()) skin.insert(skin.end(), g.skin.begin(), g.skin.end());
    PadSkin(*this);
    for (size_t i = 0; i + 2 < g.idx.size(); i += 3) {
        if (mirror) idx.insert(idx.end(), {base + g.idx[i], base + g.idx[i + 2], base + g.idx[i + 1]});
        else idx.insert(idx.end(), {base + g.idx[i], base + g.idx[i + 1], base + g.idx[i + 2]});
    }
}

// Built in a separate Geo, because add appends to its target while still reading its source.
void Geo::transform(const mat4& m) {
    Geo g;
    g.add(*this, m);
    g.skin = skin;
    *this = std::move(g);
}

// In a product the rightmost matrix acts first: T(p) * Rz(a) turns a part about its own origin,
// then moves it. Rx(90) takes +y to +z, and Rz(90) takes +x to +y.
mat4 T(vec3 v) { return glm::translate(mat4(1), v); }
mat4 S(vec3 v) { return glm::scale(mat4(1), v); }
mat4 Rx(float d) { return glm::rotate(mat4(1), glm::radians(d), vec3(1, 0, 0)); }
mat4 Ry(float d) { return glm::rotate(mat4(1), glm::radians(d), vec3(0, 1, 0)); }
mat4 Rz(float d) { return glm::rotate(mat4(1), glm::radians(d), vec3(0, 0, 1)); }

Geo Hexa(const std::array<vec3, 8>& c) {
    static const int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {3, 2, 6, 7}, {0, 3, 7, 4}, {1, 2, 6, 5}};
    vec3 mid(0);
    for (const vec3& p : c) mid += p;
    mid /= 8.0f;
    Geo g;
    for (const auto& f : faces) {
        std::vector<vec3> pts;
        for (int k : f) {
            // Corners that coincide (a wedge) are kept once.
            bool seen = false;
            for (const vec3& q : pts) seen = seen || glm::length(q - c[size_t(k)]) < 1e-7f;
            if (!seen) pts.push_back(c[size_t(k)]);
        }
        // Facing away from the middle of the solid makes the corner order of `faces` irrelevant. A
        // face collapsed to two points is ignored by poly.
        g.poly(pts, Centroid(pts) - mid);
    }
    return g;
}

Geo Box(vec3 lo, vec3 hi) {
    return Hexa({vec3(lo.x, lo.y, lo.z), vec3(hi.x, lo.y, lo.z), vec3(hi.x, hi.y, lo.z), vec3(lo.x, hi.y, lo.z),
                 vec3(lo.x, lo.y, hi.z), vec3(hi.x, lo.y, hi.z), vec3(hi.x, hi.y, hi.z), vec3(lo.x, hi.y, hi.z)});
}

Geo Bevel(vec3 lo, vec3 hi, float b) {
    const vec3 c = (lo + hi) * 0.5f, h = (hi - lo) * 0.5f;
    // Keeps some flat face on every side: a panel 2 mm thick is chamfered by at most .00049,
    // whatever `b` asks for.
    b = std::min({b, h.x * 0.49f, h.y * 0.49f, h.z * 0.49f});
    // The point of face `axis` at the corner with signs `s`.
    auto at = [&](int axis, const glm::ivec3& s) {
        vec3 p;
        for (int k = 0; k < 3; ++k) p[k] = c[k] + float(s[k]) * (k == axis ? h[k] : h[k] - b);
        return p;
    };
    Geo g;
    for (int a = 0; a < 3; ++a)
        for (int sa = -1; sa <= 1; sa += 2) {
            std::vector<vec3> pts;
            const int a1 = (a + 1) % 3, a2 = (a + 2) % 3;
            for (int s1 = -1; s1 <= 1; s1 += 2)
                for (int s2 = -1; s2 <= 1; s2 += 2) {
                    glm::ivec3 s;
                    s[a] = sa, s[a1] = s1, s[a2] = s2;
                    pts.push_back(at(a, s));
                }
            g.poly(pts, Centroid(pts) - c);
        }
    for (int a1 = 0; a1 < 3; ++a1)
        for (int a2 = a1 + 1; a2 < 3; ++a2) {
            // The axis the edge runs along, for example 2 when faces 0 and 1 meet.
            const int a3 = 3 - a1 - a2;
            for (int s1 = -1; s1 <= 1; s1 += 2)
                for (int s2 = -1; s2 <= 1; s2 += 2) {
                    std::vector<vec3> pts;
                    for (int s3 = -1; s3 <= 1; s3 += 2) {
                        glm::ivec3 s;
                        s[a1] = s1, s[a2] = s2, s[a3] = s3;
                        pts.push_back(at(a1, s));
                        pts.push_back(at(a2, s));
                    }
                    g.poly(pts, Centroid(pts) - c);
                }
        }
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sy = -1; sy <= 1; sy += 2)
            for (int sz = -1; sz <= 1; sz += 2) {
                const glm::ivec3 s(sx, sy, sz);
                std::vector<vec3> pts{at(0, s), at(1, s), at(2, s)};
                g.poly(pts, Centroid(pts) - c);
            }
    return g;
}

Geo Lathe(const std::vector<vec2>& profile, int segments, bool smooth, bool closed,
          const std::function<float(int, int)>& radiusScale) {
    Geo g;
    const int n = int(profile.size());
    auto angle = [&](int s) { return 2 * kPi * float(s % segments) / float(segments); };
    auto point = [&](int s, int k) {
        const float a = angle(s);
        float r = profile[size_t(k)].x;
        if (radiusScale) r *= radiusScale(s % segments, k);
        // Exact zeros on the axes, so bounds come out at the radius.
        const int q = (s % segments) * 4;
        // Every quarter turn is snapped: with 12 segments s = 3 gives q = 12, and the cosine
        // becomes exactly 0.
        const float ca = q % segments == 0 ? float(std::lround(std::cos(a))) : std::cos(a);
        const float sa = q % segments == 0 ? float(std::lround(std::sin(a))) : std::sin(a);
        return vec3(r * ca, profile[size_t(k)].y, r * sa);
    };
    const int spans = closed ? n : n - 1;
    for (int k = 0; k < spans; ++k) {
        const int k1 = (k + 1) % n;
        const vec2 t = profile[size_t(k1)] - profile[size_t(k)];
        // The span's direction turned to its right, which is outside: a span going straight up,
        // (0, 1), gives (1, 0).
        const vec2 n2 = glm::length(t) > 0 ? glm::normalize(vec2(t.y, -t.x)) : vec2(1, 0);
        for (int s = 0; s < segments; ++s) {
            const vec3 a = point(s, k), b = point(s + 1, k), c = point(s + 1, k1), d = point(s, k1);
            // Half a step is added to angle(s) instead of averaging with angle(s + 1), which wraps
            // to 0. For the last of 12 segments that gives 345 degrees; the average would be 165,
            // the opposite side.
            const float am = (angle(s) + angle(s) + 2 * kPi / float(segments)) * 0.5f;
            const vec3 want(n2.x * std::cos(am), n2.y, n2.x * std::sin(am));
            if (smooth) {
                // Normals turn with the angle but stay constant along a span, so the edges between
                // spans remain sharp.
                auto nrm = [&](int si) {
                    const float aa = angle(si);
                    return vec3(n2.x * std::cos(aa), n2.y, n2.x * std::sin(aa));
                };
                const vec3 na = nrm(s), nb = nrm(s + 1);
                g.smoothTri(a, b, c, na, nb, nb);
                g.smoothTri(a, c, d, na, nb, na);
            } else {
                g.tri(a, b, c, want);
                g.tri(a, c, d, want);
            }
        }
    }
    if (!closed) {
        auto cap = [&](int k, float dir) {
            // An end on the axis is already closed; any other end of an open profile gets a disc,
            // facing down at the first point and up at the last.
            if (profile[size_t(k)].x <= 0) return;
            std::vector<vec3> ring;
            for (int s = 0; s < segments; ++s) ring.push_back(point(s, k));
            const vec3 centre(0, profile[size_t(k)].y, 0);
            for (int s = 0; s < segments; ++s) g.tri(centre, ring[size_t(s)], ring[size_t((s + 1) % segments)], vec3(0, dir, 0));
        };
        cap(0, -1);
        cap(n - 1, 1);
    }
    return g;
}

Geo Cyl(float r0, float r1, float y0, float y1, int segments, bool smooth) {
    return Lathe({vec2(r0, y0), vec2(r1, y1)}, segments, smooth);
}

Geo Ball(float r, int segments, int rings) {
    std::vector<vec2> p;
    for (int i = 0; i <= rings; ++i) {
        const float phi = kPi * float(i) / float(rings);
        // The poles are set to exactly 0, so the triangles there collapse fully and are dropped.
        p.push_back(vec2(i == 0 || i == rings ? 0.0f : r * std::sin(phi), -r * std::cos(phi)));
    }
    return Lathe(p, segments, false);
}

// Turns and moves but does not stretch, so the part must already be as long as the distance from a
// to b. The two points must differ.
mat4 Along(vec3 a, vec3 b) {
    const vec3 d = glm::normalize(b - a);
    const vec3 y(0, 1, 0);
    const float c = glm::dot(y, d);
    mat4 r(1);
    // Straight down has no unique turning axis, as the cross product vanishes, so a half turn
    // about x is used. Directions within about 0.8 degrees of straight up are left unturned.
    if (c < -0.9999f) r = Rx(180);
    else if (c < 0.9999f) r = glm::rotate(mat4(1), std::acos(c), glm::normalize(glm::cross(y, d)));
    return T(a) * r;
}

Geo Rod(vec3 a, vec3 b, float w) {
    Geo g;
    g.add(Box(vec3(-w / 2, 0, -w / 2), vec3(w / 2, glm::length(b - a), w / 2)), Along(a, b));
    return g;
}

}  // namespace asset_gen
