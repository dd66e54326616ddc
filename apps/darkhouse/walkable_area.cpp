/*
 * Works out where a player's body can stand and which props can be grabbed from there, given the
 * doors opened so far. Objects are gathered once at construction; Reset then fixes who is present,
 * the body's measures and the walls, and Update must follow it before a query can succeed. Update
 * rebuilds the world's shared NavMesh with shut doors as obstacles and keeps the grid points with
 * a complete path from the start. InReach and CanEnter test boxes against those points, and
 * InReach also casts segments at walls, doors and props.
 */
#include "apps/darkhouse/walkable_area.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_source.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/sphere_collider.h"
#include "game/interaction/door.h"
#include "game/interaction/pick.h"
#include "game/interaction/pickables.h"

namespace darkhouse::levels {

using engine::GameObject;
using engine::Vec3;

// Calls fn on the parent before its children, in depth-first order; DoorPanel depends on this to
// prefer a collider on the door itself.
void Visit(const GameObject& go, const std::function<void(GameObject&)>& fn) {
    fn(const_cast<GameObject&>(go));
    for (const auto& c : go.children()) Visit(*c, fn);
}

void VisitScene(const engine::Scene& s, const std::function<void(GameObject&)>& fn) {
    for (const auto& r : s.roots()) Visit(*r, fn);
}

void Box::Add(const Vec3& p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
}

void Box::Add(const Box& b) {
    // The lo and hi of an empty box are not real corners and must not stretch this one.
    if (b.empty()) return;
    Add(b.lo);
    Add(b.hi);
}

// Clamping gives the box's nearest point, so a point inside has distance 0. For a box from 0 to 1
// on each axis, (3, 0.5, 0.5) gives 2.
float Box::Distance(const Vec3& p) const { return glm::length(p - glm::clamp(p, lo, hi)); }

Box LocalBoxBounds(const GameObject& go, const Vec3& center, const Vec3& size) {
    const engine::Mat4 m = go.transform().localToWorldMatrix();
    Box b;
    for (int i = 0; i < 8; ++i) {
        // The three bits of i choose the side on x, y and z: i = 5 gives +x, -y, +z. All eight
        // corners are transformed because rotation can make any of them the extreme one.
        const Vec3 corner = center + Vec3((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f) * size;
        b.Add(Vec3(m * glm::vec4(corner, 1)));
    }
    return b;
}

Box ColliderBounds(const engine::Collider& c) {
    const GameObject& go = c.gameObject();
    if (auto* b = dynamic_cast<const engine::BoxCollider*>(&c)) return LocalBoxBounds(go, b->center, b->size);
    if (auto* s = dynamic_cast<const engine::SphereCollider*>(&c))
        return LocalBoxBounds(go, s->center, Vec3(2 * float(s->radius)));
    if (auto* k = dynamic_cast<const engine::CapsuleCollider*>(&c)) {
        Vec3 size(2 * float(k->radius));
        // The height counts the round ends, so it cannot be less than the diameter. Radius 0.3,
        // height 1.8 and direction 1 give a box of 0.6 x 1.8 x 0.6.
        size[std::clamp(int(k->direction), 0, 2)] = std::max(float(k->height), 2 * float(k->radius));
        return LocalBoxBounds(go, k->center, size);
    }
    // Other collider kinds are approximated by a 0.6 cube around the object's origin.
    return LocalBoxBounds(go, Vec3(0), Vec3(0.6f));
}

namespace {

// Starts at the parent, so an object is not its own ancestor; Blocked compares for equality
// separately.
bool IsAncestor(const GameObject* a, const GameObject& go) {
    for (const GameObject* o = go.parent(); o; o = o->parent())
        if (o == a) return true;
    return false;
}

// A door's panel: its first solid box collider (on it or a part of it), or else a 0.9 x 2.05 m
// panel from the hinge along +x.
struct Panel {
    // The object whose local space center and size are given in, which may be a child of the door.
    const GameObject* on;
    Vec3 center, size;
};
Panel DoorPanel(const GameObject& door) {
    const engine::BoxCollider* box = nullptr;
    Visit(door, [&](GameObject& o) {
        for (const engine::BoxCollider* b : o.GetComponents<engine::BoxCollider>())
            if (!box && !b->isTrigger) box = b;
    });
    if (box) return {&box->gameObject(), box->center, box->size};
    return {&door, Vec3(0.45f, 1.025f, 0), Vec3(0.9f, 2.05f, 0.05f)};
}

}  // namespace

WalkableArea::WalkableArea(engine::World& world, std::vector<const engine::Scene*> scenes)
    : world_(world), scenes_(std::move(scenes)) {
    for (const engine::Scene* s : scenes_) VisitScene(*s, [&](GameObject& go) { objects_.push_back(&go); });
}

bool WalkableArea::Present(const GameObject& go) const { return present_ && present_(go); }

// Doors are left out of the walls because their state changes between updates. The size_t(-1)
// counts match no real set, so the next Update rebuilds everything.
void WalkableArea::Reset(std::function<bool(const GameObject&)> present, const PlayerBody& body) {
    present_ = std::move(present);
    body_ = body;
    walls_.clear();
    for (const GameObject* go : objects_)
        if (Present(*go) && body_.obstacles.Contains(go->layer()) && !go->GetComponent<game::Door>())
            AddBlocker(walls_, *go, nullptr, false);
    openDoors_ = size_t(-1);
    switchedOff_ = size_t(-1);
    built_ = false;
}

// Changes are detected by set size alone, so callers must pass sets whose size changes whenever
// their contents do. The props are refreshed before the early return, since a collider can be
// switched off without a door opening.
void WalkableArea::Update(const std::unordered_set<const game::Door*>& opened,
                          const std::unordered_set<const engine::Collider*>& switchedOff) {
    if (switchedOff.size() != switchedOff_) {
        switchedOff_ = switchedOff.size();
        reachCache_.clear();
        props_.clear();
        for (const GameObject* go : objects_) {
            if (!Present(*go) || !body_.props.Contains(go->layer()) || go->GetComponent<game::Door>() ||
                go->GetComponentInParent<game::Pickables>())
                continue;
            for (const engine::BoxCollider* b : go->GetComponents<engine::BoxCollider>()) {
                if (b->isTrigger || !b->enabled() || switchedOff.count(b)) continue;
                const Vec3 c = b->center, h = Vec3(b->size) * 0.5f;
                props_.push_back({glm::inverse(go->transform().localToWorldMatrix()), c - h, c + h, go});
            }
        }
    }
    if (opened.size() == openDoors_) return;
    openDoors_ = opened.size();
    engine::NavGeometry g;
    Box floors;
    engine::NavMeshSettings settings;
    bool haveSettings = false;
    for (const engine::Scene* s : scenes_) {
        // The first scene with a navmesh section supplies the settings; without one the defaults
        // stay.
        if (!haveSettings && !s->section("navmesh").is_null()) {
            engine::ReadContext ctx(world_.types(), s->file);
            engine::ReadNavMeshSettings(s->section("navmesh"), settings, ctx);
            haveSettings = true;
        }
    }
    for (const GameObject* go : objects_) {
        if (!Present(*go)) continue;
        for (const engine::NavMeshSource* src : go->GetComponents<engine::NavMeshSource>()) {
            // AddTo runs before the area test, so sources of other areas still enter the geometry
            // but do not widen the floor bounds sampled below.
            if (!src->enabled() || !src->AddTo(g) || src->area != engine::NavArea::Walkable) continue;
            Vec3 c, size;
            src->LocalBox(c, size);
            floors.Add(LocalBoxBounds(*go, c, size));
        }
        // A closed door: its panel, thickened so that the mesh's erosion seals the doorway.
        for (const game::Door* d : go->GetComponents<game::Door>()) {
            if (!d->Swings() || opened.count(d)) continue;
            const Panel p = DoorPanel(*go);
            // Only thin dimensions grow: a 0.9 x 2.05 x 0.05 panel becomes 0.9 x 2.05 x 0.3.
            g.AddBox(p.on->transform().localToWorldMatrix(), p.center, glm::max(p.size, Vec3(0.3f)),
                     engine::NavArea::Obstacle);
        }
    }
    auto& nav = world_.get<engine::NavMesh>();
    built_ = nav.BuildFromGeometry(g, settings);
    points_.clear();
    reachCache_.clear();
    std::optional<Vec3> start;
    if (built_) start = nav.SamplePosition(body_.start, 3.0f);
    if (!start) {
        built_ = false;
        return;
    }
    std::vector<Vec3> corners;
    for (float x = floors.lo.x + kGrid * 0.5f; x < floors.hi.x; x += kGrid)
        for (float z = floors.lo.z + kGrid * 0.5f; z < floors.hi.z; z += kGrid) {
            const auto p = nav.SamplePosition(Vec3(x, start->y, z), kGrid);
            // A sample that moved more than half a cell sideways belongs to another cell, so this
            // one is skipped.
            if (!p || std::abs(p->x - x) > kGrid * 0.5f || std::abs(p->z - z) > kGrid * 0.5f) continue;
            bool partial = false;
            corners.clear();
            // A mesh point can lie on an island cut off by a shut door; only a full path ending
            // within 0.05 of it counts.
            if (nav.CalculatePath(*start, *p, corners, &partial) && !partial && !corners.empty() &&
                glm::length(corners.back() - *p) < 0.05f)
                points_.push_back(*p);
        }
    // What the sweep meets first: the doors still shut (cupboards too).
    doors_.clear();
    for (const GameObject* go : objects_)
        for (const game::Door* d : go->GetComponents<game::Door>())
            if (!opened.count(d) && Present(*go)) AddBlocker(doors_, *go, go, true);
}

// The answer is cached by prop alone, so b must stay the same for a prop until Update clears the
// cache.
bool WalkableArea::InReach(const GameObject& prop, const Box& b) {
    if (b.empty() || !built_) return false;
    if (auto it = reachCache_.find(&prop); it != reachCache_.end()) return it->second;
    const Vec3 pivot = prop.transform().position();
    bool ok = false;
    for (const Vec3& p : points_) {
        const Vec3 eye = p + Vec3(0, body_.eyeHeight, 0);
        if (b.Distance(eye) > body_.reach) continue;
        const Vec3 aim = glm::clamp(eye, b.lo, b.hi);
        const float toAim = glm::length(aim - eye);
        // With the eye inside the box there is no direction to normalise, so +z stands in.
        const Vec3 dir = toAim > 1e-4f ? (aim - eye) / toAim : Vec3(0, 0, 1);
        // The wall ray points at the nearest point of the box, but its length comes from the
        // distance to the pivot, less the margin. At zero or below no wall is tested.
        const float ray = glm::length(pivot - eye) - game::Pick::kObstacleMargin;
        if (Blocked(doors_, eye, aim, prop, body_.sweepRadius) || Blocked(props_, eye, aim, prop, 0)) continue;
        if (ray > 0 && Blocked(walls_, eye, eye + dir * ray, prop, 0)) continue;
        ok = true;
        break;
    }
    reachCache_[&prop] = ok;
    return ok;
}

// Widens the box sideways by the body's radius and requires height overlap: with radius 0.3, a
// point at x = 1.8 passes for a box starting at x = 2.
bool WalkableArea::CanEnter(const Box& b) const {
    if (b.empty() || !built_) return false;
    const float r = body_.radius;
    for (const Vec3& p : points_)
        if (p.x >= b.lo.x - r && p.x <= b.hi.x + r && p.z >= b.lo.z - r && p.z <= b.hi.z + r &&
            p.y + body_.height >= b.lo.y && p.y <= b.hi.y)
            return true;
    return false;
}

// A null owner exempts no prop from the blocker.
void WalkableArea::AddBlocker(std::vector<Blocker>& out, const GameObject& go, const GameObject* owner, bool door) {
    if (door) {
        const Panel p = DoorPanel(go);
        const Vec3 h = p.size * 0.5f;
        out.push_back({glm::inverse(p.on->transform().localToWorldMatrix()), p.center - h, p.center + h, owner});
        return;
    }
    for (const engine::BoxCollider* b : go.GetComponents<engine::BoxCollider>()) {
        if (b->isTrigger) continue;
        const Vec3 c = b->center, h = Vec3(b->size) * 0.5f;
        out.push_back({glm::inverse(go.transform().localToWorldMatrix()), c - h, c + h, owner});
    }
}

// Whether the segment meets a box of `boxes`, each grown by `grow` in its own space (slabs).
bool WalkableArea::Blocked(const std::vector<Blocker>& boxes, const Vec3& from, const Vec3& to, const GameObject& prop,
                           float grow) {
    for (const Blocker& b : boxes) {
        // A prop is not blocked by itself, its ancestors or its descendants, so a drawer's content
        // is not hidden by the drawer that holds it.
        if (b.owner && (b.owner == &prop || IsAncestor(b.owner, prop) || IsAncestor(&prop, *b.owner))) continue;
        const Vec3 p0(b.toLocal * glm::vec4(from, 1)), p1(b.toLocal * glm::vec4(to, 1));
        const Vec3 d = p1 - p0, lo = b.lo - Vec3(grow), hi = b.hi + Vec3(grow);
        float t0 = 0, t1 = 1;
        bool hit = true;
        for (int i = 0; i < 3 && hit; ++i) {
            // Parallel to this slab, the segment can only meet the box if it already lies between
            // the two faces; dividing by d would fail.
            if (std::abs(d[i]) < 1e-9f) {
                hit = p0[i] >= lo[i] && p0[i] <= hi[i];
                continue;
            }
            float a = (lo[i] - p0[i]) / d[i], c = (hi[i] - p0[i]) / d[i];
            if (a > c) std::swap(a, c);
            // Keeps the part of the segment inside every slab so far. From -2 to 2 across a slab
            // from -0.5 to 0.5, a = 0.375 and c = 0.625; once t0 passes t1 the box is missed.
            t0 = std::max(t0, a);
            t1 = std::min(t1, c);
            hit = t0 <= t1;
        }
        if (hit) return true;
    }
    return false;
}

}  // namespace darkhouse::levels
