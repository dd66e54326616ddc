#pragma once
// Where the player of a level check (gates.h) can stand, and what they can reach and see from
// there, over scenes that are read but not live.
//
// The navigation mesh is built from the scenes' NavMeshSource boxes present at the level's
// start, with every door that is not open yet added as an obstacle box over its panel (the
// game's own mesh does not carve doors; cutting the way at closed doors stands in for them).
// Walkable points on a 0.25 m grid over the floors are kept when a whole path from the start
// leads to them. From each, the eye stands at the player's eye height.
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/layer_mask.h"

namespace engine {
class Collider;
class GameObject;
class Scene;
class World;
}  // namespace engine
namespace game {
class Door;
}

namespace darkhouse::levels {

void Visit(const engine::GameObject& go, const std::function<void(engine::GameObject&)>& fn);
void VisitScene(const engine::Scene& s, const std::function<void(engine::GameObject&)>& fn);

// A world-space axis-aligned box; empty until something is added.
struct Box {
    engine::Vec3 lo{1e30f}, hi{-1e30f};
    bool empty() const { return lo.x > hi.x; }
    void Add(const engine::Vec3& p);
    void Add(const Box& b);
    engine::Vec3 center() const { return (lo + hi) * 0.5f; }
    float Distance(const engine::Vec3& p) const;
};

// World bounds of a box given in `go`'s local space.
Box LocalBoxBounds(const engine::GameObject& go, const engine::Vec3& center, const engine::Vec3& size);
// World bounds of a collider (meshes and other shapes: a small box round the object's place).
Box ColliderBounds(const engine::Collider& c);

struct PlayerBody {
    engine::Vec3 start{0};  // where the level puts the player
    float eyeHeight = 1.6f;  // above the feet
    float radius = 0.3f, height = 1.8f;
    float reach = 4.2f;        // Pick's sweep length plus its radius
    float sweepRadius = 0.2f;  // Pick's sweep radius
    engine::LayerMask obstacles;  // what hides a prop (Pick's obstacleLayer)
    engine::LayerMask props;      // what the sweep hits (Pick's detectLayer)
};

class WalkableArea {
public:
    WalkableArea(engine::World& world, std::vector<const engine::Scene*> scenes);

    // A level's start: which objects are there (nav sources, walls, doors), and the player.
    void Reset(std::function<bool(const engine::GameObject&)> present, const PlayerBody& body);
    // Rebuilds the mesh and the points when the open doors have changed since the last call,
    // and what hides props when the colliders switched off have.
    void Update(const std::unordered_set<const game::Door*>& opened,
                const std::unordered_set<const engine::Collider*>& switchedOff);
    // False when no mesh was built or the start is not near it.
    bool built() const { return built_; }

    // Whether the player can stand somewhere with the prop within reach and in sight, aiming
    // at the prop's nearest point: the sweep must not meet a closed door or another fixed prop
    // first (items, which can be taken away, do not count), and the obstacle ray, along the
    // aim and as long as the distance to the prop's pivot less half a metre, must meet no
    // obstacle box.
    bool InReach(const engine::GameObject& prop, const Box& bounds);
    // Whether the player's capsule can get into `box`.
    bool CanEnter(const Box& box) const;

private:
    struct Blocker {
        engine::Mat4 toLocal;
        engine::Vec3 lo, hi;
        const engine::GameObject* owner;  // a door: it does not hide itself
    };
    static void AddBlocker(std::vector<Blocker>& out, const engine::GameObject& go, const engine::GameObject* owner,
                           bool door);
    static bool Blocked(const std::vector<Blocker>& boxes, const engine::Vec3& from, const engine::Vec3& to,
                        const engine::GameObject& prop, float grow);
    bool Present(const engine::GameObject& go) const;

    static constexpr float kGrid = 0.25f;  // spacing of the walkable points tried

    engine::World& world_;
    std::vector<const engine::Scene*> scenes_;
    std::vector<const engine::GameObject*> objects_;
    std::function<bool(const engine::GameObject&)> present_;
    PlayerBody body_;
    size_t openDoors_ = size_t(-1);
    bool built_ = false;
    std::vector<engine::Vec3> points_;
    std::unordered_map<const engine::GameObject*, bool> reachCache_;
    size_t switchedOff_ = size_t(-1);
    std::vector<Blocker> walls_, doors_, props_;
};

}  // namespace darkhouse::levels
