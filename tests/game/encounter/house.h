#pragma once
// The house fixture (tests/fixtures/house) loaded live, with a short generated clip for every
// sound so that two sounds in one frame take the two effect channels.
#include <filesystem>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "game/ai/ai_character.h"
#include "game/common/sound_ids.h"
#include "game/frame/game_manager.h"
#include "game/interaction/pick.h"
#include "tests/game/game_test_support.h"

namespace game::testing {

inline std::filesystem::path HouseFolder() {
    return std::filesystem::path(DARKHOUSE_SOURCE_DIR) / "tests" / "fixtures" / "house";
}

class House : public GameWorld {
protected:
    void OpenHouse() {
        auto& audio = world.get<engine::Audio>();
        for (int i = 1; i < kSoundIdCount; ++i)
            audio.RegisterClip(engine::AudioClips::Generate(SoundIdName(SoundIds(i)), 0.2));
        world.log().EnableTrace("sound");
        world.scenes().SetFolder(HouseFolder());
        auto r = world.scenes().LoadScene("House");
        ASSERT_TRUE(r.scene) << (r.errors.empty() ? "" : r.errors.front());
        Frames(1);
        vessa = Find("Vessa");
        ai = vessa->GetComponent<AiCharacter>();
        player = Find("Player");
    }
    // Puts the player (feet on the floor) at x, z.
    void Place(float x, float z, float yaw = 90) {
        player->transform().SetPositionAndRotation({x, 1, z}, engine::math::Euler(0, yaw, 0));
    }
    int Count(const std::string& level, const std::string& text) {
        int c = 0;
        for (const auto& e : world.log().entries())
            if (e.level == level && e.text.find(text) != std::string::npos) ++c;
        return c;
    }
    bool On(const std::string& path) { return Find(path)->activeSelf(); }

    engine::GameObject* vessa = nullptr;
    engine::GameObject* player = nullptr;
    AiCharacter* ai = nullptr;
};

}  // namespace game::testing
