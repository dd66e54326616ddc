// The scene checker's faults for audio catalogues: a sound the game plays
// without a row, and a member listed twice. Each error names the file, the
// object and the member.
#include <algorithm>

#include "audio_scene.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"

namespace game {
namespace {

using testing::AudioScene;
using testing::ClipRow;

std::vector<std::string> Check(engine::World& world, const std::string& text) {
    return testing::CheckSceneText(world, text, "audio.json");
}

// Every member the game plays, once.
std::vector<std::string> PlayedMembers() {
    std::vector<std::string> out;
    for (int v = 0; v < kSoundIdCount; ++v)
        if (AudioManager::IsPlayedByTheGame(SoundIds(v))) out.push_back(SoundIdName(SoundIds(v)));
    return out;
}

std::string Rows(const std::vector<std::string>& members) {
    std::string out = "[";
    for (size_t i = 0; i < members.size(); ++i) out += (i ? ", " : "") + ClipRow(members[i], members[i]);
    return out + "]";
}

TEST(AudioCatalogueCheck, AFullCatalogueIsClean) {
    engine::World world(testing::GameTypes(), 1);
    const auto members = PlayedMembers();
    EXPECT_EQ(members.size(), 29u);  // all but None and Gameplay
    EXPECT_TRUE(std::find(members.begin(), members.end(), "Gameplay") == members.end());
    EXPECT_TRUE(Check(world, AudioScene(Rows(members))).empty());
}

TEST(AudioCatalogueCheck, AMissingRowAndADuplicateAreReportedWithFileObjectAndMember) {
    engine::World world(testing::GameTypes(), 1);
    auto members = PlayedMembers();
    members.erase(std::find(members.begin(), members.end(), "GunShot"));
    members.push_back("DoorOpen");
    const auto errors = Check(world, AudioScene(Rows(members)));
    ASSERT_EQ(errors.size(), 2u) << errors.front();
    const auto has = [&](const std::string& text) {
        return std::any_of(errors.begin(), errors.end(),
                           [&](const std::string& e) { return e.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(
        has("audio.json: AudioManager: AudioManager.sounds has no row "
            "for GunShot, which the game plays"));
    EXPECT_TRUE(
        has("audio.json: AudioManager: AudioManager.sounds lists "
            "DoorOpen twice (row 28)"));
}

}  // namespace
}  // namespace game
