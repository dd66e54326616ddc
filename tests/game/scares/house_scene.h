#pragma once
// The small house fixture (tests/fixtures/house) loaded by scene name, with short clips for the
// sounds the tests listen for and the sound trace on, and a few ways to move the player.
#include <filesystem>
#include <string>

#include "engine/audio/audio.h"
#include "engine/character/first_person_controller.h"
#include "engine/core/math.h"
#include "engine/ui/button.h"
#include "tests/game/game_test_support.h"

namespace game::testing {

class House : public GameWorld {
protected:
    void Open(const std::string& scene) {
        for (const char* clip : {"Pick", "GunShot", "BookShelfFall", "FuseCircuitOff", "LightBlink", "DoorShake",
                                 "Wispering", "PhoneCall"})
            world.get<engine::Audio>().RegisterClip(engine::AudioClips::Generate(clip, 0.05));
        world.log().EnableTrace("sound");
        world.scenes().SetFolder(std::filesystem::path(DARKHOUSE_SOURCE_DIR) / "tests" / "fixtures" / "house");
        auto r = world.scenes().LoadScene(scene);
        std::string all;
        for (const auto& e : r.errors) all += e + "\n";
        ASSERT_TRUE(r.scene) << all;
        Frames(2);
    }
    // Puts the player at `position` facing the heading `yaw` (degrees about y) and runs two
    // frames, so that a physics step (0.02 s) sees the move in the trigger volumes.
    void Place(const engine::Vec3& position, float yaw = 0) {
        engine::GameObject* player = Find("Player");
        player->transform().SetPositionAndRotation(position, engine::math::Euler(engine::Vec3(0, yaw, 0)));
        if (auto* body = player->GetComponent<engine::FirstPersonController>()) body->SetHeading(yaw);
        Frames(2);
    }
    // Real seconds since `start` (a realtimeSinceStartup reading).
    double Since(double start) const { return world.time().realtimeSinceStartup() - start; }
    void RunUntil(double start, double seconds) {
        while (Since(start) < seconds) Frames(1);
    }
    bool Offered() { return Find("HUD/ActionButton")->activeSelf(); }
    void Press() { Get<engine::Button>("HUD/ActionButton")->onClick.Invoke(); }
    int Count(const std::string& text) {
        int n = 0;
        for (const auto& e : world.log().entries())
            if (e.text.find(text) != std::string::npos) ++n;
        return n;
    }
};

}  // namespace game::testing
