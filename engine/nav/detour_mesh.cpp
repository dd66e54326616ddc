/*
 * Builds a single-tile Detour navigation mesh from triangles and boxes with Recast, and answers
 * queries on it. Build runs the whole chain, from voxel heightfield through regions, contours and
 * polygons to Detour data, and returns null as soon as a stage fails or nothing walkable is left.
 * Queries then work on MeshPoints, a polygon id with a position: Nearest and NearestWidening
 * produce them, and Path and MoveAlong take them. All queries share the one dtNavMeshQuery and
 * filter held in Impl.
 */
#include "engine/nav/detour_mesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourStatus.h>
#include <Recast.h>

#include "engine/core/log.h"

namespace engine::nav {

// Detour can be configured for 64-bit references; the ids stored in MeshPoint and taken by Height
// and Valid would then be cut short.
static_assert(sizeof(dtPolyRef) == sizeof(std::uint32_t), "engine/nav keeps polygon ids 32-bit");

namespace {

constexpr unsigned short kWalkFlag = 1;  // every polygon of a walkable area carries it
// Sizes the polygon buffer in Path. A longer route is cut off there and reported as partial.
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;
// The search nodes the query may use. A path search that runs out of them ends with the best route
// found so far.
constexpr int kMaxNodes = 4096;
constexpr long long kMaxCells = 4096LL * 4096LL;  // a single-tile build larger than this is refused

// Recast's base context drops its log lines: route them to the world's log.
class LogContext final : public rcContext {
public:
    // The true turns on logging and timers in the base class; doLog is called only while logging
    // is on.
    explicit LogContext(Log& log) : rcContext(true), log_(log) {}

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        const std::string text = "NavMesh build: " + std::string(msg, size_t(std::max(len, 0)));
        if (category == RC_LOG_ERROR) log_.Error(text);
        else if (category == RC_LOG_WARNING) log_.Warning(text);
        else log_.Trace("nav", text);
    }

private:
    Log& log_;
};

// One deleter with an overload per type, so each early return in Build frees whatever the stages
// before it allocated, through the matching library call.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};
template <class T> using Owned = std::unique_ptr<T, RecastDeleter>;

// Walkable triangles count from either side (a floor wound the wrong way is still a floor);
// obstacles never give walkable area of their own.
std::vector<unsigned char> TriangleAreas(const NavGeometry& g, float minUp) {
    // Everything starts as blocked, and only a walkable triangle that is flat enough is raised
    // from that. Indices are used unchecked, so Build must validate them first.
    std::vector<unsigned char> areas(g.areas.size(), RC_NULL_AREA);
    for (size_t t = 0; t < g.areas.size(); ++t) {
        if (g.areas[t] != NavArea::Walkable) continue;
        const Vec3& a = g.vertices[size_t(g.indices[3 * t])];
        const Vec3& b = g.vertices[size_t(g.indices[3 * t + 1])];
        const Vec3& c = g.vertices[size_t(g.indices[3 * t + 2])];
        const Vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        // The length test drops degenerate triangles before the division. The ratio is the cosine
        // of the slope: at a 45 degree limit minUp is about 0.707, and the absolute value ignores
        // winding.
        if (len > 1e-12f && std::fabs(n.y) / len >= minUp) areas[t] = RC_WALKABLE_AREA;
    }
    return areas;
}

// A box ready to be filled into the heightfield: its local bounds, padded by half a cell
// horizontally so that a wall thinner than a cell still blocks and neighbouring floors meet.
struct SolidBox {
    Mat4 toLocal{1.0f};
    Vec3 lo{0, 0, 0}, hi{0, 0, 0};
    Vec3 worldMin{0, 0, 0}, worldMax{0, 0, 0};
    unsigned char area = RC_NULL_AREA;
};

// Returns false for a box that cannot be filled: a size that is not positive, or a transform that
// is flat and so has no inverse. Both tests are written as negations so that NaN fails them too.
bool Prepare(const NavBox& b, float cellSize, float minUp, SolidBox& out) {
    if (!(b.size.x > 0 && b.size.y > 0 && b.size.z > 0)) return false;
    const Mat4& m = b.toWorld;
    if (!(std::fabs(glm::determinant(m)) > 1e-12f)) return false;
    out.toLocal = glm::inverse(m);
    Vec3 pad{0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const Vec3 axis(m[i]);
        const float len = glm::length(axis);
        // Converts half a cell in the world into local units, weighted by how horizontal the axis
        // is. With cellSize 0.3, a level axis scaled by 2 gets 0.5 * 0.3 * 2 / 4 = 0.075, which is
        // 0.15 in the world; an upright axis gets 0, so heights are not padded.
        pad[i] = 0.5f * cellSize * glm::length(Vec2{axis.x, axis.z}) / (len * len);
    }
    out.lo = b.center - b.size * 0.5f - pad;
    out.hi = b.center + b.size * 0.5f + pad;
    out.worldMin = Vec3(std::numeric_limits<float>::max());
    out.worldMax = Vec3(-std::numeric_limits<float>::max());
    // The three bits of i choose low or high on each axis, which visits all eight corners. Their
    // world bounds limit the cells Fill has to test.
    for (int i = 0; i < 8; ++i) {
        const Vec3 local{(i & 1) ? out.hi.x : out.lo.x, (i & 2) ? out.hi.y : out.lo.y, (i & 4) ? out.hi.z : out.lo.z};
        const Vec3 w(m * Vec4(local, 1.0f));
        out.worldMin = glm::min(out.worldMin, w);
        out.worldMax = glm::max(out.worldMax, w);
    }
    out.area = RC_NULL_AREA;
    if (b.area == NavArea::Walkable) {
        // Walkable when its most upward face is flat enough.
        const glm::mat3 normals = glm::transpose(glm::mat3(out.toLocal));
        // Column i is the normal of the two faces across local axis i. The inverse transpose keeps
        // it perpendicular to them under uneven scale, and the absolute value covers whichever
        // face points up.
        for (int i = 0; i < 3; ++i) {
            const Vec3 n = glm::normalize(normals[i]);
            if (std::fabs(n.y) >= minUp) out.area = RC_WALKABLE_AREA;
        }
    }
    return true;
}

// Fills the box as solid: in every cell whose centre lies inside its footprint, one span from
// its bottom to its top along the vertical line through the centre.
void Fill(rcContext* ctx, rcHeightfield& hf, const SolidBox& b, int mergeThreshold) {
    const float cs = hf.cs, ch = hf.ch;
    // The cell range under the box's world bounds, clamped to the grid. A box wholly outside
    // leaves an empty range, and the loops do not run.
    const int x0 = std::max(0, int(std::floor((b.worldMin.x - hf.bmin[0]) / cs)));
    const int x1 = std::min(hf.width - 1, int(std::floor((b.worldMax.x - hf.bmin[0]) / cs)));
    const int z0 = std::max(0, int(std::floor((b.worldMin.z - hf.bmin[2]) / cs)));
    const int z1 = std::min(hf.height - 1, int(std::floor((b.worldMax.z - hf.bmin[2]) / cs)));
    // World up as a direction (w = 0) in the box's space. It is not normalised, so a step of t
    // along it is still one world unit of height, and t0 and t1 below are world y values.
    const Vec3 dir(b.toLocal * Vec4(0, 1, 0, 0));
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            const float cx = hf.bmin[0] + (float(x) + 0.5f) * cs;
            const float cz = hf.bmin[2] + (float(z) + 0.5f) * cs;
            const Vec3 o(b.toLocal * Vec4(cx, 0, cz, 1));
            float t0 = -std::numeric_limits<float>::max(), t1 = std::numeric_limits<float>::max();
            bool inside = true;
            // Clips the vertical line against the three pairs of faces in turn: t0 rises to the
            // latest entry, t1 falls to the earliest exit, and the line misses the box once they
            // cross.
            for (int i = 0; i < 3 && inside; ++i) {
                // The line runs parallel to this pair of faces, so it is either between them all
                // the way or never, and dividing by dir[i] would be meaningless.
                if (std::fabs(dir[i]) < 1e-9f) {
                    inside = o[i] >= b.lo[i] && o[i] <= b.hi[i];
                    continue;
                }
                float ta = (b.lo[i] - o[i]) / dir[i], tb = (b.hi[i] - o[i]) / dir[i];
                if (ta > tb) std::swap(ta, tb);
                t0 = std::max(t0, ta);
                t1 = std::min(t1, tb);
                inside = t0 <= t1;
            }
            if (!inside) continue;
            const int smin = std::clamp(int(std::floor((t0 - hf.bmin[1]) / ch)), 0, RC_SPAN_MAX_HEIGHT - 1);
            // The small offset keeps rounding from adding a cell: a top at 10.0002 cells gives 10,
            // not 11. The lower limit smin + 1 makes a very thin box at least one cell high, and
            // smin stops one short of the maximum so the limits stay in order.
            const int smax = std::clamp(int(std::ceil((t1 - hf.bmin[1]) / ch - 1e-3f)), smin + 1, RC_SPAN_MAX_HEIGHT);
            rcAddSpan(ctx, hf, x, z, (unsigned short)smin, (unsigned short)smax, b.area, mergeThreshold);
        }
}

void Copy(const Vec3& v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
Vec3 ToVec(const float* f) { return {f[0], f[1], f[2]}; }

}  // namespace

// Members are destroyed in reverse order, so the query goes before the mesh it points to.
struct DetourMesh::Impl {
    Owned<dtNavMesh> mesh;
    Owned<dtNavMeshQuery> query;
    dtQueryFilter filter;
    int polygons = 0;
};

DetourMesh::DetourMesh(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because destroying the unique_ptr needs the complete Impl.
DetourMesh::~DetourMesh() = default;

// Null has two meanings, told apart by the log: a trace line when there is nothing to walk on, an
// error when the input or a stage failed.
std::unique_ptr<DetourMesh> DetourMesh::Build(const NavGeometry& g, const NavMeshSettings& s, Log& log) {
    if (g.empty()) {
        log.Trace("nav", "no navigation geometry: no mesh");
        return nullptr;
    }
    // Stated as the negation of the valid ranges, so a NaN setting is refused as well.
    if (!(s.cellSize > 0 && s.cellHeight > 0 && s.agentHeight > 0 && s.agentRadius >= 0 && s.maxClimb >= 0 &&
          s.maxSlope >= 0 && s.maxSlope < 90)) {
        log.Error("NavMesh build: settings out of range (cell sizes and agent height must be positive, "
                  "radius and climb not negative, slope in [0, 90) degrees)");
        return nullptr;
    }
    // Every triangle needs three indices and one area, and each index must name a vertex;
    // TriangleAreas and the rasterizer rely on it.
    bool indicesOk = g.indices.size() == 3 * g.areas.size();
    for (int i : g.indices) indicesOk = indicesOk && i >= 0 && size_t(i) < g.vertices.size();
    if (!indicesOk) {
        log.Error("NavMesh build: triangle indices do not match the vertices and areas");
        return nullptr;
    }

    LogContext ctx(log);
    const float minUp = std::cos(s.maxSlope * math::kDeg2Rad);
    std::vector<float> verts(g.vertices.size() * 3);
    for (size_t i = 0; i < g.vertices.size(); ++i) Copy(g.vertices[i], &verts[3 * i]);
    const int nv = int(g.vertices.size());
    std::vector<SolidBox> boxes;
    boxes.reserve(g.boxes.size());
    for (const NavBox& b : g.boxes) {
        SolidBox solid;
        if (Prepare(b, s.cellSize, minUp, solid)) boxes.push_back(solid);
    }

    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Sizes in cells are rounded against the agent: height and radius up, climb down. With cells
    // of 0.3, a height of 2.0 becomes 7, a radius of 0.5 becomes 2 and a climb of 0.5 becomes 1.
    // Recast needs a height of at least 3.
    cfg.walkableHeight = std::max(3, int(std::ceil(s.agentHeight / s.cellHeight)));
    cfg.walkableClimb = int(std::floor(s.maxClimb / s.cellHeight));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / s.cellSize));
    // Twelve world units expressed in cells, for example 24 at a cellSize of 0.5.
    cfg.maxEdgeLen = int(12.0f / s.cellSize);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;       // isolated scraps smaller than this (in cells) are dropped
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = s.cellSize * 6.0f;
    cfg.detailSampleMaxError = s.cellHeight;
    Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const Vec3& v : g.vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    for (const SolidBox& b : boxes) {
        lo = glm::min(lo, b.worldMin);
        hi = glm::max(hi, b.worldMax);
    }
    // The bounds still have their inverted starting values, so there were no vertices and Prepare
    // rejected every box.
    if (lo.x > hi.x) {
        log.Trace("nav", "navigation geometry is empty: no mesh");
        return nullptr;
    }
    Copy(lo, cfg.bmin);
    Copy(hi, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (cfg.width <= 0 || cfg.height <= 0) {
        log.Trace("nav", "navigation geometry has no horizontal extent: no mesh");
        return nullptr;
    }
    // The 1LL makes the product 64-bit; 70000 x 70000 cells would overflow an int and could slip
    // past the limit.
    if (1LL * cfg.width * cfg.height > kMaxCells) {
        log.Error("NavMesh build: the geometry spans " + std::to_string(cfg.width) + " x " +
                  std::to_string(cfg.height) + " cells; raise cellSize");
        return nullptr;
    }
    // Span heights are stored in a fixed number of bits, so a taller scene would have its upper
    // spans clamped together.
    if ((hi.y - lo.y) / cfg.ch >= float(RC_SPAN_MAX_HEIGHT)) {
        log.Error("NavMesh build: the geometry is too tall for cellHeight " + std::to_string(cfg.ch));
        return nullptr;
    }

    Owned<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        log.Error("NavMesh build: could not create the heightfield");
        return nullptr;
    }
    // Walkable spans go in first: where a blocking span merges with one already there, Recast
    // keeps the walkable flag only if their tops are within a step, so an obstacle's top stays
    // blocked while a low step stays walkable. The other order would make every obstacle
    // standing on a floor walkable on top.
    const std::vector<unsigned char> areas = TriangleAreas(g, minUp);
    // Each pass adds both the triangles and the boxes of its kind, so the order holds between the
    // two sources as well.
    for (const bool walkable : {true, false}) {
        std::vector<int> tris;
        std::vector<unsigned char> triAreas;
        // Walkable triangles that are too steep carry the null area just as obstacles do, so they
        // go in with the second pass.
        for (size_t t = 0; t < areas.size(); ++t)
            if ((areas[t] == RC_WALKABLE_AREA) == walkable) {
                tris.insert(tris.end(), g.indices.begin() + std::ptrdiff_t(3 * t), g.indices.begin() + std::ptrdiff_t(3 * t + 3));
                triAreas.push_back(areas[t]);
            }
        if (!triAreas.empty() && !rcRasterizeTriangles(&ctx, verts.data(), nv, tris.data(), triAreas.data(),
                                                       int(triAreas.size()), *solid, cfg.walkableClimb)) {
            log.Error("NavMesh build: could not rasterize the geometry");
            return nullptr;
        }
        for (const SolidBox& b : boxes)
            if ((b.area == RC_WALKABLE_AREA) == walkable) Fill(&ctx, *solid, b, cfg.walkableClimb);
    }
    // This filter can make spans walkable, while the next two only take walkability away. It runs
    // first so that it cannot bring back a ledge or a low gap they have removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    Owned<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        log.Error("NavMesh build: could not build the compact heightfield");
        return nullptr;
    }
    // The compact heightfield has its own copy of what the later stages need, so the large voxel
    // grid can be freed early.
    solid.reset();
    // Shrinks the area by the agent's radius, so that paths can treat the agent as a point and
    // still keep it clear of walls.
    if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
        log.Error("NavMesh build: could not erode the walkable area");
        return nullptr;
    }
    // The regions are grown from the distance field, so it has to be built first. The border size
    // is 0 because there are no neighbouring tiles.
    if (!rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        log.Error("NavMesh build: could not build regions");
        return nullptr;
    }
    Owned<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        log.Error("NavMesh build: could not build contours");
        return nullptr;
    }
    Owned<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) {
        log.Error("NavMesh build: could not build polygons");
        return nullptr;
    }
    Owned<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        log.Error("NavMesh build: could not build the detail mesh");
        return nullptr;
    }
    // Detour refuses a mesh without polygons; catching it here makes an empty result a trace line,
    // not an error.
    if (pmesh->npolys == 0) {
        log.Trace("nav", "navigation geometry has no walkable area: no mesh");
        return nullptr;
    }
    // Polygon vertex indices are 16-bit, and 0xffff is reserved to mark an unused slot.
    if (pmesh->nverts >= 0xffff) {
        log.Error("NavMesh build: too many vertices for one tile; raise cellSize");
        return nullptr;
    }
    // Polygons come out of Recast with flags 0, which no filter accepts.
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params;
    std::memset(&params, 0, sizeof(params));
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike the cell counts of the same names in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.maxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        log.Error("NavMesh build: could not create the Detour mesh data");
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->mesh.reset(dtAllocNavMesh());
    // With DT_TILE_FREE_DATA a successful init hands `data` to the mesh, which frees it with the
    // tile. From here on it must not be freed separately, even if the query setup below fails.
    if (!impl->mesh || dtStatusFailed(impl->mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);  // a mesh that failed to take the tile does not own its data
        log.Error("NavMesh build: could not initialise the Detour mesh");
        return nullptr;
    }
    impl->query.reset(dtAllocNavMeshQuery());
    if (!impl->query || dtStatusFailed(impl->query->init(impl->mesh.get(), kMaxNodes))) {
        log.Error("NavMesh build: could not initialise the mesh query");
        return nullptr;
    }
    impl->filter.setIncludeFlags(kWalkFlag);
    impl->filter.setExcludeFlags(0);
    impl->polygons = pmesh->npolys;
    return std::unique_ptr<DetourMesh>(new DetourMesh(std::move(impl)));
}

std::optional<MeshPoint> DetourMesh::Nearest(const Vec3& p, const Vec3& halfExtents) {
    float c[3], e[3], out[3];
    Copy(p, c);
    Copy(halfExtents, e);
    dtPolyRef ref = 0;
    // Finding no polygon in the box still counts as success in Detour and shows only as a zero
    // reference, so both are tested.
    if (dtStatusFailed(impl_->query->findNearestPoly(c, e, &impl_->filter, &ref, out)) || ref == 0) return std::nullopt;
    return MeshPoint{ref, ToVec(out)};
}

// Tries boxes that grow fourfold, so a point near the mesh stays cheap. With maxReach 10 the
// reaches are 0.5, 2, 8 and 10; the vertical reach never drops below minVertical.
std::optional<MeshPoint> DetourMesh::NearestWidening(const Vec3& p, float minVertical, float maxReach) {
    for (float r = 0.5f;; r *= 4.0f) {
        const float reach = std::min(r, maxReach);
        if (auto hit = Nearest(p, {reach, std::max(reach, minVertical), reach})) {
            // Only polygons whose bounds meet the box were compared, so a nearer point may lie
            // outside it: look again within the distance found.
            const float d = glm::distance(hit->point, p);
            // A hit this close cannot be improved in a way that matters, and the second search
            // would use a box of almost no size.
            if (d > 1e-4f)
                if (auto nearer = Nearest(p, {d, std::max(d, minVertical), d}))
                    if (glm::distance(nearer->point, p) < d) return nearer;
            return hit;
        }
        // The clamp on reach makes the last attempt exactly maxReach, which also ends the loop.
        if (reach >= maxReach) return std::nullopt;
    }
}

// Works in two stages: findPath gives the chain of polygons to cross, then findStraightPath pulls
// a line tight through it and yields the corners. On None the corners are left empty, never
// holding an older path.
PathKind DetourMesh::Path(const MeshPoint& from, const MeshPoint& to, std::vector<Vec3>& corners) {
    corners.clear();
    float start[3], end[3];
    Copy(from.point, start);
    Copy(to.point, end);
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    const dtStatus st =
        impl_->query->findPath(from.poly, to.poly, start, end, &impl_->filter, polys, &count, kMaxPathPolys);
    if (dtStatusFailed(st) || count == 0) return PathKind::None;
    // Detour reports success with a partial flag when the goal is out of reach: the path then
    // stops at the polygon nearest to it, and so must the end point.
    const bool partial = (st & DT_PARTIAL_RESULT) != 0 || polys[count - 1] != to.poly;
    if (partial) {
        float clamped[3];
        if (dtStatusSucceed(impl_->query->closestPointOnPoly(polys[count - 1], end, clamped, nullptr)))
            dtVcopy(end, clamped);
    }
    float straight[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef refs[kMaxCorners];
    int n = 0;
    if (dtStatusFailed(impl_->query->findStraightPath(start, end, polys, count, straight, flags, refs, &n, kMaxCorners)) ||
        n == 0)
        return PathKind::None;
    corners.reserve(size_t(n));
    for (int i = 0; i < n; ++i) corners.push_back(ToVec(&straight[3 * i]));
    return partial ? PathKind::Partial : PathKind::Complete;
}

// Moves from a point towards the target without leaving the mesh, sliding along its borders where
// they block the way. If Detour fails, the starting point comes back unchanged.
MeshPoint DetourMesh::MoveAlong(const MeshPoint& from, const Vec3& target) {
    float start[3], end[3], out[3];
    Copy(from.point, start);
    Copy(target, end);
    dtPolyRef visited[16];
    int n = 0;
    const dtStatus st =
        impl_->query->moveAlongSurface(from.poly, start, end, &impl_->filter, out, visited, &n, 16);
    if (dtStatusFailed(st) || n == 0) return from;
    MeshPoint p{visited[n - 1], ToVec(out)};
    // moveAlongSurface does not put its result on the surface height, so y is taken from the
    // detail mesh; if that lookup fails, the unadjusted y stays.
    if (auto h = Height(p.poly, p.point)) p.point.y = *h;
    return p;
}

// Only x and z of p choose the spot; the y is ignored. There is no value when the reference is
// invalid or the spot lies outside the polygon.
std::optional<float> DetourMesh::Height(std::uint32_t poly, const Vec3& p) {
    float pos[3];
    Copy(p, pos);
    float h = 0;
    if (dtStatusFailed(impl_->query->getPolyHeight(poly, pos, &h))) return std::nullopt;
    return h;
}

bool DetourMesh::Valid(std::uint32_t poly) const {
    return poly != 0 && impl_->mesh->isValidPolyRef(poly);
}

int DetourMesh::polygonCount() const { return impl_->polygons; }

// Returns points in pairs, one pair per edge, so a polygon of 5 vertices gives 10 points. An edge
// shared by two polygons appears twice, once from each.
std::vector<Vec3> DetourMesh::PolygonEdges() const {
    std::vector<Vec3> out;
    const dtNavMesh* m = impl_->mesh.get();
    if (!m) return out;
    for (int t = 0; t < m->getMaxTiles(); ++t) {
        const dtMeshTile* tile = m->getTile(t);
        // Tile slots that are not in use have no header.
        if (!tile || !tile->header) continue;
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& poly = tile->polys[i];
            // An off-mesh connection is a link between two points, not an area with an outline.
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            for (int v = 0; v < poly.vertCount; ++v) {
                const float* a = &tile->verts[poly.verts[v] * 3];
                // The modulo joins the last vertex back to the first and closes the outline.
                const float* b = &tile->verts[poly.verts[(v + 1) % poly.vertCount] * 3];
                out.emplace_back(a[0], a[1], a[2]);
                out.emplace_back(b[0], b[1], b[2]);
            }
        }
    }
    return out;
}

}  // namespace engine::nav
