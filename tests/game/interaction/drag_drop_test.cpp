// Drag and drop: pointer drags with their glide back, the press anywhere that starts every
// allowed drag, the first finger only, the locked new rest pose, and the drag depth of a child.
#include <map>
#include <string>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "game/interaction/drag_drop.h"
#include "tests/game/game_test_support.h"

namespace game {
namespace {

class DragDropTest : public testing::GameWorld {
protected:
    // The camera at the origin looks along +z; each prop is a unit cube with the component.
    void Open(const std::string& props) {
        Load(R"({ "scene": "D", "objects": [
          { "name": "Camera", "tag": "MainCamera", "components": [ { "type": "Camera" } ] }, )" +
             props + " ] }");
        Frames(1);
    }
    static std::string Prop(const std::string& name, engine::Vec3 p, const std::string& extra = "") {
        return R"({ "name": ")" + name + R"(", "transform": { "position": [)" + std::to_string(p.x) + ", " +
               std::to_string(p.y) + ", " + std::to_string(p.z) +
               R"(] }, "components": [ { "type": "BoxCollider" }, { "type": "Drag_Drop")" + extra + " } ] }";
    }
    // Counts the firings of each event list of a prop.
    struct Counts {
        int down = 0, drag = 0, up = 0;
    };
    Counts& Watch(const std::string& name) {
        auto* d = Get<Drag_Drop>(name);
        Counts& c = counts_[name];
        d->mouseDownEvent.AddListener([&c] { ++c.down; });
        d->mouseDrag.AddListener([&c] { ++c.drag; });
        d->mouseUpEvent.AddListener([&c] { ++c.up; });
        return c;
    }
    engine::Input& input() { return world.get<engine::Input>(); }
    engine::Vec3 Pos(const std::string& name) { return Find(name)->transform().position(); }
    // Where the pointer at `screen` puts a point at depth `z`.
    engine::Vec3 Under(engine::Vec2 screen, float z) {
        return Get<engine::Camera>("Camera")->ScreenToWorldPoint({screen.x, screen.y, z}, input().screenSize());
    }
    static constexpr float kT = 10.0f / 60.0f;  // the glide's share of the way per frame

    std::map<std::string, Counts> counts_;
};

void ExpectNear(engine::Vec3 a, engine::Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(glm::distance(a, b), 0, eps)
        << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}

TEST_F(DragDropTest, PointerDragFollowsInItsDepthPlaneThenGlidesBackBySpeedTimesFrameTime) {
    Open(Prop("Box", {0, 0, 5}));
    Counts& c = Watch("Box");
    auto* d = Get<Drag_Drop>("Box");
    const engine::Vec3 rest{0, 0, 5};

    input().SetPointer({640, 360}, true);  // on the box: its collider's press and the poll's
    Frames(1);
    EXPECT_EQ(c.down, 2);
    EXPECT_TRUE(d->dragging());
    EXPECT_EQ(d->speed, 0);

    input().SetPointer({740, 300}, true);
    Frames(1);
    const engine::Vec3 held = Under({740, 300}, 5);
    ExpectNear(Pos("Box"), held);
    EXPECT_EQ(c.drag, 2);
    Frames(3);  // held still: no glide while the pointer holds it
    ExpectNear(Pos("Box"), held);

    input().SetPointer({740, 300}, false);
    Frames(1);
    EXPECT_EQ(c.up, 2);
    EXPECT_FALSE(d->dragging());
    EXPECT_EQ(d->speed, 10);
    // The collider's release comes before the frame's glide, which so runs already.
    ExpectNear(Pos("Box"), held + (rest - held) * kT);
    Frames(1);
    ExpectNear(Pos("Box"), held + (rest - held) * (1 - (1 - kT) * (1 - kT)));
    Frames(120);
    ExpectNear(Pos("Box"), rest);
}

TEST_F(DragDropTest, APressAnywhereStartsEveryAllowedDragAndALockedPropOnlyGlides) {
    Open(Prop("Left", {-1, 0, 5}) + ", " + Prop("Right", {1, 0, 8}) + ", " +
         Prop("Locked", {0, 2, 5}, R"(, "canDrag": false)"));
    Counts& l = Watch("Left");
    Counts& r = Watch("Right");
    Counts& k = Watch("Locked");
    input().SetPointer({100, 100}, true);  // over none of them
    Frames(1);
    input().SetPointer({150, 120}, true);
    Frames(1);
    EXPECT_EQ(l.down, 1);
    EXPECT_EQ(r.down, 1);
    EXPECT_EQ(k.down + k.drag, 0);
    // Each keeps its own grip offset in its own depth plane.
    ExpectNear(Pos("Left"), engine::Vec3(-1, 0, 5) + Under({150, 120}, 5) - Under({100, 100}, 5));
    ExpectNear(Pos("Right"), engine::Vec3(1, 0, 8) + Under({150, 120}, 8) - Under({100, 100}, 8));
    ExpectNear(Pos("Locked"), {0, 2, 5});

    Find("Locked")->transform().SetPosition({0, 3, 5});
    input().SetPointer({150, 120}, false);
    Frames(1);
    EXPECT_EQ(k.up, 0);
    EXPECT_EQ(l.up, 1);
    ExpectNear(Pos("Locked"), engine::Vec3(0, 3, 5) + (engine::Vec3(0, 2, 5) - engine::Vec3(0, 3, 5)) * kT);
}

TEST_F(DragDropTest, OnlyTheFirstFingerDragsAndTheGlideKeepsRunningUnderIt) {
    Open(Prop("Box", {0, 0, 5}));
    Counts& c = Watch("Box");
    auto* d = Get<Drag_Drop>("Box");
    input().BeginTouch(0, {640, 360});
    Frames(1);
    EXPECT_EQ(c.down, 1);  // touches reach no collider: the poll's press only
    EXPECT_EQ(d->speed, 10);
    input().MoveTouch(0, {700, 360});
    Frames(1);
    const engine::Vec3 under = Under({700, 360}, 5);
    ExpectNear(Pos("Box"), under);

    // The finger rests while a second one moves: the box glides home and ignores the second.
    input().BeginTouch(1, {100, 100});
    Frames(1);
    input().MoveTouch(1, {300, 200});
    Frames(1);
    const engine::Vec3 rest{0, 0, 5};
    const float left = (1 - kT) * (1 - kT);
    ExpectNear(Pos("Box"), rest + (under - rest) * left);
    EXPECT_EQ(c.drag, 1);

    input().EndTouch(0, {700, 360});
    Frames(1);
    EXPECT_EQ(c.up, 1);
    EXPECT_FALSE(d->dragging());
}

TEST_F(DragDropTest, ChangeTargetGlidesToWhereTheTargetWasTurnsWithItAndLocks) {
    Open(Prop("Box", {0, 0, 5}, R"(, "rotationStatus": true)") +
         R"(, { "name": "Slot", "transform": { "position": [2, 0, 5], "rotation": [0, 90, 0] } })");
    Counts& c = Watch("Box");
    auto* d = Get<Drag_Drop>("Box");
    d->speed = 0;
    d->ChangeTarget(&Find("Slot")->transform());
    EXPECT_FALSE(d->canDrag);
    EXPECT_EQ(d->speed, 10);
    Find("Slot")->transform().SetPositionAndRotation({5, 5, 5}, engine::math::Euler(0, 180, 0));
    input().SetPointer({640, 360}, true);
    Frames(120);
    EXPECT_EQ(c.down + c.drag, 0);
    EXPECT_FALSE(d->dragging());
    ExpectNear(Pos("Box"), {2, 0, 5});
    EXPECT_LT(engine::math::Angle(Find("Box")->transform().rotation(), engine::math::Euler(0, 180, 0)), 0.01f);
}

TEST_F(DragDropTest, AChildTakesItsDragDepthFromItsLocalPosition) {
    Open(R"({ "name": "Shelf", "transform": { "position": [0, 0, 3] }, "children": [ )" + Prop("Box", {0, 0, 2}) +
         " ] }");
    input().SetPointer({100, 100}, true);
    Frames(1);
    input().SetPointer({300, 100}, true);
    Frames(1);
    // The local (0, 0, 2) is taken as a world point: the drag plane is at depth 2, not 5.
    ExpectNear(Find("Shelf/Box")->transform().position(),
               engine::Vec3(0, 0, 5) + Under({300, 100}, 2) - Under({100, 100}, 2));
}

}  // namespace
}  // namespace game
