// The scare triggers in the small house: the knocking door's real-time sequence, the falling
// furniture with and without its bookshelf, the lights that die behind the player once the
// lighter is carried, and the falling picture.
#include <gtest/gtest.h>

#include "engine/anim/tween_animation.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/render.h"
#include "game/events/light_blink_trigger.h"
#include "game/interaction/memories_get.h"
#include "game/interaction/pick.h"
#include "game/interaction/vessa_rooms_door.h"
#include "game/interaction/washroom_door.h"
#include "game/sound_light/light_manager.h"
#include "tests/game/scares/house_scene.h"

namespace game::testing {
namespace {

class Scares : public House {
protected:
    void SetUp() override { Open("HouseScares"); }
    bool Active(const std::string& path) { return Find(path)->activeSelf(); }
    // Whether a ray from `origin` along `direction` (3 units) hits a collider of `target`.
    bool Hits(const engine::GameObject* target, const engine::Vec3& origin, const engine::Vec3& direction) {
        for (const auto& hit : world.get<engine::Physics>().RaycastAll(origin, direction, 3))
            if (hit.gameObject() == target) return true;
        return false;
    }
};

// 2 + 5 + 4 + 0.8 s of real time, paused or not: the game is paused right after the entry and
// every step still comes on time; the trigger fires once.
TEST_F(Scares, KnockSequenceRunsItsElevenPointEightSecondsOnRealTimeWhilePaused) {
    auto* door = Get<WashroomDoor>("Scares/KnockDoor");
    auto* room = Get<VessaRoomsDoor>("Scares/VessaDoor");
    Place({6, 1, -4}, 180);
    const double start = world.time().realtimeSinceStartup();
    EXPECT_TRUE(door->Islocked);
    EXPECT_FALSE(Get<engine::BoxCollider>("Scares/Knock")->enabled());
    world.time().SetTimeScale(0);

    struct Phase {
        double at;
        bool knocking, warned, whispered;
    };
    const Phase phases[] = {{6.9, false, false, false}, {7.1, true, false, false}, {10.9, true, false, false},
                            {11.1, true, true, false},  {11.7, true, true, false}, {11.9, true, true, true}};
    for (const Phase& p : phases) {
        RunUntil(start, p.at);
        SCOPED_TRACE(p.at);
        EXPECT_EQ(Count("DoorShake on"), p.knocking ? 1 : 0);
        EXPECT_EQ(Active("Scares/KnockArmed"), p.warned);
        EXPECT_EQ(door->Islocked, !p.warned);
        EXPECT_EQ(Active("House/Lights/Hall1"), !p.warned);
        EXPECT_EQ(Count("Wispering on"), p.whispered ? 1 : 0);
        EXPECT_EQ(room->canInteract, p.whispered);
    }
    EXPECT_EQ(Get<engine::Text>("HUD/InfoBg/InfoText")->text, "You Have To Run When You See Something");
    EXPECT_FALSE(LightManager::Existing(world)->BlinkOff);

    // Back in: nothing starts again.
    world.time().SetTimeScale(1);
    Place({6, 1, 0});
    Place({6, 1, -4});
    Seconds(8);
    EXPECT_EQ(Count("DoorShake on"), 1);
}

// Without the bookshelf the tables swap and the blinking stops on every entry, and the
// trigger stays; with it the shelf falls once and the trigger goes.
TEST_F(Scares, FurnitureWithoutTheBookshelfStaysArmedAndFiresOnEveryEntry) {
    auto* lights = LightManager::Existing(world);
    for (int entry = 0; entry < 2; ++entry) {
        SCOPED_TRACE(entry);
        Find("Scares/TidyTable")->SetActive(true);
        Find("Scares/UpsetTable")->SetActive(false);
        lights->BlinkOff = true;
        Place({0, 1, 4});
        EXPECT_FALSE(Active("Scares/TidyTable"));
        EXPECT_TRUE(Active("Scares/UpsetTable"));
        EXPECT_FALSE(lights->BlinkOff);
        EXPECT_TRUE(Active("Scares/TablesOnly"));
        Place({0, 1, 2});
    }
    EXPECT_EQ(Count("BookShelfFall"), 0);
    EXPECT_TRUE(Get<MemoriesGet>("Scares/ShelfMemory")->canInteract);

    Place({0, 1, -4});
    EXPECT_EQ(Count("BookShelfFall on"), 1);
    EXPECT_FALSE(Active("Scares/ShelfFall"));
    EXPECT_FALSE(Get<MemoriesGet>("Scares/ShelfMemory")->canInteract);
    EXPECT_TRUE(Get<engine::TweenAnimation>("Scares/Bookshelf")->IsPlaying());
}

// Leaving the volume does nothing until the lighter is carried; then every exit puts every
// light out, with the off sound and OnComplete, and the trigger stays.
TEST_F(Scares, LightsDieOnEveryExitOnlyOnceTheLighterIsPicked) {
    auto* lights = LightManager::Existing(world);
    auto allOn = [&] {
        for (const auto& l : lights->Lights)
            if (!l->activeSelf()) return false;
        return true;
    };
    auto passThrough = [&] {
        lights->HandleLights(true);
        Place({-9, 1, 0});
        Place({-7, 1, 0});
    };
    passThrough();
    EXPECT_TRUE(allOn());
    EXPECT_FALSE(Active("Scares/LightsOutSeen"));
    EXPECT_EQ(Count("FuseCircuitOff"), 0);

    Pick::Existing(world)->LighterPick = true;
    for (int exit = 1; exit <= 2; ++exit) {
        SCOPED_TRACE(exit);
        passThrough();
        for (const auto& l : lights->Lights) EXPECT_FALSE(l->activeSelf()) << l->path();
        EXPECT_EQ(world.get<engine::Render>().ambientIntensity(), 0);
        EXPECT_EQ(Count("FuseCircuitOff on"), exit);
        EXPECT_TRUE(Active("Scares/LightsOutSeen"));
        EXPECT_TRUE(Active("Scares/LightsOut"));
        Find("Scares/LightsOutSeen")->SetActive(false);
    }
}

// Custom leaves the blink running on the way out; otherwise the exit stops it. Both go.
TEST_F(Scares, BlinkTriggerStopsTheBlinkOnExitUnlessCustom) {
    auto* lights = LightManager::Existing(world);
    for (const bool custom : {false, true}) {
        SCOPED_TRACE(custom);
        const std::string path = custom ? "Scares/BlinkCustom" : "Scares/Blink";
        ASSERT_EQ(Get<LightBlinkTrigger>(path)->Custom, custom);
        Place(custom ? engine::Vec3(-4, 1, 4) : engine::Vec3(-4, 1, -4));
        EXPECT_TRUE(lights->BlinkOff);
        Place({-4, 1, 0});
        EXPECT_EQ(lights->BlinkOff, custom);
        EXPECT_FALSE(Active(path));
    }
}

// Offered as a memory until it falls; from the trigger on it is out of the offer, and once
// landed it rests where it lands, kinematic and without a collider.
TEST_F(Scares, FallenPictureLeavesTheOfferAndLosesItsCollider) {
    engine::GameObject* picture = Find("Scares/Portrait");
    Place({2, 1, 3}, 0);
    EXPECT_TRUE(Offered());
    EXPECT_TRUE(Hits(picture, {2, 1.8f, 4}, {0, 0, 1}));

    Place({2, 1, 4}, 0);
    EXPECT_FALSE(Active("Scares/PortraitFall"));
    EXPECT_TRUE(Active("Scares/PortraitLine"));
    Frames(1);
    EXPECT_FALSE(Offered());
    EXPECT_TRUE(Get<engine::MeshCollider>("Scares/Portrait")->enabled());

    Seconds(0.6);
    EXPECT_FALSE(picture->GetComponent<engine::MeshCollider>()->enabled());
    auto* body = picture->GetComponent<engine::Rigidbody>();
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FALSE(body->useGravity);
    const engine::Vec3 landed = picture->transform().position();
    EXPECT_NEAR(glm::distance(landed, Find("Scares/PortraitLands")->transform().position()), 0, 1e-3);

    // Nothing there for a ray to hit any more, and it stays where it lies.
    EXPECT_FALSE(Hits(picture, landed + engine::Vec3(0, 1, 0), {0, -1, 0}));
    Seconds(1);
    EXPECT_NEAR(glm::distance(picture->transform().position(), landed), 0, 1e-3);
}

}  // namespace
}  // namespace game::testing
