// The gun's ending in the small house: the half second of real time before the aiming view,
// in which the player cannot walk and the HUD still shows; the aiming view, where only the
// crosshair and the fire button are drawn and the fire button works; and the shot's steps,
// silent without an audio manager.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/input/scripted_input.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_click.h"
#include "engine/ui/ui_service.h"
#include "game/ai/ai_character.h"
#include "tests/game/scares/house_scene.h"

namespace game::testing {
namespace {

class Gun : public House {
protected:
    void SetUp() override { Open("HouseGun"); }
    // Faces the gun on its shelf and takes it.
    void TakeGun() {
        Place({-6, 1, 2}, 0);
        ASSERT_TRUE(Offered());
        Press();
        taken = world.time().realtimeSinceStartup();
    }
    // Whether the object is drawn this frame (in the UI's draw list, alpha above 0).
    bool Drawn(const std::string& path) {
        for (const auto& canvas : world.get<engine::UI>().DrawList())
            for (const auto& item : canvas.items)
                if (item.object == Find(path) && item.color.a > 0) return true;
        return false;
    }
    int Flashes() {
        int n = 0;
        for (auto* p : world.FindObjectsOfType<engine::ParticleSystem>())
            if (p->gameObject().name() == "Flash(Clone)") ++n;
        return n;
    }
    double taken = 0;
};

// Paused or not, 0.5 s of real time pass between the pick-up and the aiming view; meanwhile
// walking does nothing and the HUD is up.
TEST_F(Gun, HalfSecondWithoutWalkingBeforeTheAimingView) {
    const auto forward = nlohmann::json::parse(R"({"input": {"axes": {"Vertical": 1}}})");
    auto walk = [&](int frames) {
        const engine::Vec3 from = Find("Player")->transform().position();
        EXPECT_EQ(engine::ApplyScriptedInput(world, forward), "");
        Frames(frames);
        engine::ReleaseScriptedInput(world, forward);
        // Along the ground only: the body also settles onto the floor after a placement.
        const engine::Vec3 to = Find("Player")->transform().position();
        return glm::distance(engine::Vec2(to.x, to.z), engine::Vec2(from.x, from.z));
    };
    // The same input walks the player before the gun is taken.
    Place({-6, 1, 0}, 0);
    EXPECT_GT(walk(10), 0.2f);

    TakeGun();
    EXPECT_LT(walk(24), 1e-3f);  // 0.4 s
    EXPECT_LT(Since(taken), 0.45);
    EXPECT_TRUE(Drawn("HUD/Crosshair"));
    EXPECT_TRUE(Get<engine::CanvasGroup>("HUD")->interactable);
    EXPECT_FALSE(Find("Ending/AimCam")->activeSelf());
    EXPECT_FALSE(Find("Vessa")->activeSelf());

    RunUntil(taken, 0.45);
    EXPECT_FALSE(Find("Ending/AimCam")->activeSelf());
    RunUntil(taken, 0.55);
    EXPECT_TRUE(Find("Ending/AimCam")->activeSelf());
    EXPECT_TRUE(Find("Player/GunInHand")->activeSelf());
    EXPECT_TRUE(Find("Vessa")->activeSelf());
    Frames(2);
    EXPECT_EQ(Get<AiCharacter>("Vessa")->currentState, AIState::Chasing);
}

TEST_F(Gun, AimingShowsOnlyTheCrosshairAndAWorkingFireButton) {
    TakeGun();
    RunUntil(taken, 0.6);
    EXPECT_EQ(Get<engine::CanvasGroup>("HUD")->alpha, 0);
    EXPECT_FALSE(Get<engine::CanvasGroup>("HUD")->interactable);
    std::vector<std::string> drawn;
    for (const auto& canvas : world.get<engine::UI>().DrawList())
        for (const auto& item : canvas.items)
            if (item.color.a > 0) drawn.push_back(item.object->path());
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<std::string>{"Screen/Crosshair", "Screen/FireBtn"}));

    EXPECT_EQ(engine::ClickWidget(world, *Find("Screen/FireBtn")), "");
    EXPECT_EQ(Flashes(), 1);
    EXPECT_EQ(Count("GunShot on"), 1);
    EXPECT_EQ(Get<engine::Animator>("Vessa")->currentState(), "Dead");
    // Back in the hidden group: pressed again, it does nothing.
    ASSERT_TRUE(Find("HUD/FireBtn"));
    EXPECT_FALSE(Drawn("HUD/FireBtn"));
    engine::ClickWidget(world, *Find("HUD/FireBtn"));
    EXPECT_EQ(Flashes(), 1);
    EXPECT_EQ(Count("GunShot on"), 1);
}

// No audio manager: no sound, and every other step on time.
TEST_F(Gun, ShotWithoutAnAudioManagerIsSilentAndComplete) {
    world.DestroyImmediate(Find("AudioManager"));
    TakeGun();
    RunUntil(taken, 0.6);
    Get<engine::Button>("Screen/FireBtn")->onClick.Invoke();
    const double shot = world.time().realtimeSinceStartup();
    EXPECT_EQ(Flashes(), 1);
    EXPECT_EQ(Count(" on AudioManager"), 0);
    RunUntil(shot, 0.15);
    EXPECT_TRUE(Find("Vessa")->activeSelf());
    RunUntil(shot, 0.25);
    EXPECT_FALSE(Find("Vessa")->activeSelf());
    EXPECT_TRUE(Find("Player")->activeSelf());
    RunUntil(shot, 1.15);
    EXPECT_TRUE(Find("Player")->activeSelf());
    EXPECT_FALSE(Find("Ending/EndTitle")->activeSelf());
    RunUntil(shot, 1.3);
    EXPECT_FALSE(Find("Player")->activeSelf());
    EXPECT_TRUE(Find("Ending/EndTitle")->activeSelf());
}

}  // namespace
}  // namespace game::testing
