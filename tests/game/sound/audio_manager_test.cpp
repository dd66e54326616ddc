// The audio manager: the catalogue, the channel rules for music, effects, the
// loop and the light sound, mute and unmute, the volume and sensitivity
// sliders, and the quality presets.
#include "audio_scene.h"
#include "engine/ui/slider.h"

namespace game {
namespace {

using testing::AudioTest;
using testing::ClipRow;

// Drives the audio manager in a scene with one AudioSource per channel and generated clips of
// known length, so that running a set time ends some sounds and not others. Each test first calls
// LoadAudioScene, which registers the clips, loads the scene and runs the frame in which the
// catalogue is built. Requests then go to the manager, and the outcome is read from the channels,
// the settings store and the log. CountLog counts the entries of one level that contain a text; it
// reads the whole log, so counts add up within a test.
int CountLog(engine::World& w, const std::string& level, const std::string& text) {
    int n = 0;
    for (const auto& e : w.log().entries())
        if (e.level == level && e.text.find(text) != std::string::npos) ++n;
    return n;
}

// An effect goes to the first channel if that is idle, else to the second, and is dropped if both
// are busy. DoorOpen (1 s) holds Fx1 and Pick (0.5 s) holds Fx2 when ButtonClick arrives.
TEST_F(AudioTest, TwoEffectChannelsAtMostTheThirdEffectIsLost) {
    AudioManager* am = LoadAudioScene();
    am->PlaySoundEffect(SoundIds::DoorOpen);
    EXPECT_TRUE(Playing("Fx1"));
    EXPECT_FALSE(Playing("Fx2"));
    am->PlaySoundEffect(SoundIds::Pick);
    EXPECT_TRUE(Playing("Fx2"));
    am->PlaySoundEffect(SoundIds::ButtonClick);
    // One voice on each channel shows that the third effect was not mixed over a running one.
    EXPECT_EQ(Voices("Fx1"), 1u);
    EXPECT_EQ(Voices("Fx2"), 1u);
    // One-shots leave the channels' own clips alone.
    EXPECT_TRUE(Channel("Fx1")->clip.empty());
    EXPECT_TRUE(Channel("Fx2")->clip.empty());

    // Once the short one on the second channel ends, the next effect takes that
    // channel.
    Seconds(0.6);
    // After 0.6 s DoorOpen still has 0.4 s to go, while the 0.5 s Pick is over.
    EXPECT_TRUE(Playing("Fx1"));
    EXPECT_FALSE(Playing("Fx2"));
    am->PlaySoundEffect(SoundIds::Clue);
    EXPECT_EQ(Voices("Fx1"), 1u);
    EXPECT_TRUE(Playing("Fx2"));
}

TEST_F(AudioTest, NoneIsIgnoredByEffectLoopAndLightButLookedUpForMusic) {
    AudioManager* am = LoadAudioScene();
    am->PlaySoundEffect(SoundIds::None);
    am->PlaySoundEffectOnLoop(SoundIds::None);
    am->PlayLightSoundEffect(SoundIds::None);
    for (const char* ch : {"Fx1", "Fx2", "Loop", "Light"}) EXPECT_FALSE(Playing(ch)) << ch;
    // Checked before the music request, because that one does log an error naming None and the log
    // keeps it.
    EXPECT_EQ(CountLog(world, "error", "None"), 0);

    am->PlayBackgroundMusic(SoundIds::None, true);
    EXPECT_FALSE(Playing("Bg"));
    EXPECT_EQ(CountLog(world, "error", "SoundIds::None"), 1);
}

TEST_F(AudioTest, BackgroundMusicIsNotReplacedWhilePlaying) {
    AudioManager* am = LoadAudioScene();
    am->PlayBackgroundMusic(SoundIds::BgSound, false);
    engine::AudioSource* bg = Channel("Bg");
    EXPECT_EQ(bg->clip.name(), "BgSound");
    EXPECT_FALSE(bg->loop);
    // Neither the clip nor the loop flag may change here: a refused request must not turn the
    // running one-time track into a looping one.
    am->PlayBackgroundMusic(SoundIds::TerrorSound, true);
    EXPECT_EQ(bg->clip.name(), "BgSound");
    EXPECT_FALSE(bg->loop);
    // Only 1 s of the 8 s clip has passed, so it still plays without looping.
    Seconds(1);
    EXPECT_TRUE(bg->isPlaying());

    // The stop is what frees the channel; without it the next request would be refused like the
    // one above.
    am->StopBackgroundMusic();
    EXPECT_FALSE(bg->isPlaying());
    am->PlayBackgroundMusic(SoundIds::TerrorSound, true);
    EXPECT_EQ(bg->clip.name(), "TerrorSound");
    EXPECT_TRUE(bg->loop);
    Seconds(10);  // longer than the clip: it loops
    EXPECT_TRUE(bg->isPlaying());
}

// The reset covers both effect channels as a pair: one playing channel is enough to restore both
// volumes, and with none playing the call changes nothing.
TEST_F(AudioTest, StopSoundEffectResetsVolumesOnlyWhenSomethingPlays) {
    AudioManager* am = LoadAudioScene();
    engine::AudioSource* fx1 = Channel("Fx1");
    engine::AudioSource* fx2 = Channel("Fx2");

    // Neither plays: a lowered volume stays lowered.
    fx1->volume = fx2->volume = 0.3f;
    am->StopSoundEffect();
    EXPECT_FLOAT_EQ(fx1->volume, 0.3f);
    EXPECT_FLOAT_EQ(fx2->volume, 0.3f);

    // Only the second plays: both stop and both go back to 1.
    am->PlaySoundEffect(SoundIds::ButtonClick);
    // ButtonClick lasts 0.1 s and takes Fx1, which pushes DoorOpen onto Fx2. After 0.2 s only Fx2
    // is still playing, and the two ASSERTs make sure of that before the stop is judged.
    am->PlaySoundEffect(SoundIds::DoorOpen);
    Seconds(0.2);
    ASSERT_FALSE(fx1->isPlaying());
    ASSERT_TRUE(fx2->isPlaying());
    am->StopSoundEffect();
    EXPECT_FALSE(fx2->isPlaying());
    // Fx1 was idle and still at 0.3 from the first half, so the 1 here can only come from the
    // stop.
    EXPECT_FLOAT_EQ(fx1->volume, 1.0f);
    EXPECT_FLOAT_EQ(fx2->volume, 1.0f);
}

TEST_F(AudioTest, LoopAndLightChannelsIgnoreRequestsWhilePlaying) {
    AudioManager* am = LoadAudioScene();
    engine::AudioSource* loop = Channel("Loop");
    am->PlaySoundEffectOnLoop(SoundIds::DoorShake);
    EXPECT_EQ(loop->clip.name(), "DoorShake");
    // A different clip is refused too: the loop channel keeps what it has until
    // StopLoopSoundEffect.
    am->PlaySoundEffectOnLoop(SoundIds::Clue);
    EXPECT_EQ(loop->clip.name(), "DoorShake");
    // DoorShake lasts 2 s, so playing after 5 s means it has repeated.
    Seconds(5);  // the scene data made it repeat; the manager left the flag alone
    EXPECT_TRUE(loop->isPlaying());
    am->StopLoopSoundEffect();
    EXPECT_FALSE(loop->isPlaying());
    am->PlaySoundEffectOnLoop(SoundIds::Clue);
    EXPECT_EQ(loop->clip.name(), "Clue");

    am->PlayLightSoundEffect(SoundIds::LightBlink);
    // Asking for the same clip again must not stack a second voice on the first.
    am->PlayLightSoundEffect(SoundIds::LightBlink);
    EXPECT_EQ(Voices("Light"), 1u);
    am->StopLightSoundEffect();
    EXPECT_FALSE(Playing("Light"));
}

TEST_F(AudioTest, MuteLeavesTheLightChannelAndUnmuteLogsEveryTime) {
    AudioManager* am = LoadAudioScene();
    am->UnMuteAllMusic();  // nothing was muted: still logged
    EXPECT_EQ(CountLog(world, "log", "UnMute"), 1);

    am->MuteAllMusic();
    for (const char* ch : {"Bg", "Fx1", "Fx2", "Loop"}) EXPECT_TRUE(Channel(ch)->mute) << ch;
    // The light channel stays out of the mute, so a blink started while the rest is muted is still
    // heard.
    EXPECT_FALSE(Channel("Light")->mute);
    am->PlayLightSoundEffect(SoundIds::LightBlink);
    EXPECT_TRUE(Playing("Light"));

    am->UnMuteAllMusic();
    for (const char* ch : {"Bg", "Fx1", "Fx2", "Loop", "Light"}) EXPECT_FALSE(Channel(ch)->mute) << ch;
    // The count runs over the whole log: one entry from the call with nothing muted and one from
    // this call.
    EXPECT_EQ(CountLog(world, "log", "UnMute"), 2);
}

TEST_F(AudioTest, AMemberWithoutARowLogsItsNameAndPlaysNothing) {
    // The catalogue holds ButtonClick alone, so the three requests below each fail their lookup,
    // one per kind of channel.
    AudioManager* am = LoadAudioScene("[" + ClipRow("ButtonClick", "ButtonClick") + "]");
    am->PlaySoundEffect(SoundIds::GunShot);
    am->PlaySoundEffectOnLoop(SoundIds::DoorShake);
    am->PlayLightSoundEffect(SoundIds::LightBlink);
    for (const char* ch : {"Fx1", "Loop", "Light"}) EXPECT_FALSE(Playing(ch)) << ch;
    EXPECT_EQ(CountLog(world, "error", "SoundIds::GunShot"), 1);
    EXPECT_EQ(CountLog(world, "error", "SoundIds::DoorShake"), 1);
    EXPECT_EQ(CountLog(world, "error", "SoundIds::LightBlink"), 1);
    // The failed requests left no channel occupied, so a listed member still gets Fx1.
    am->PlaySoundEffect(SoundIds::ButtonClick);
    EXPECT_TRUE(Playing("Fx1"));
}

TEST_F(AudioTest, AMemberListedTwiceLeavesItsSecondRowAndTheRestOut) {
    // The third row repeats Pick, and reading ends there: Pick and Clue are kept, which gives a
    // size of 2, and the ButtonClick row after the duplicate is never reached.
    AudioManager* am = LoadAudioScene("[" + ClipRow("Pick", "Pick") + ", " + ClipRow("Clue", "Clue") + ", " +
                             ClipRow("Pick", "DoorOpen") + ", " + ClipRow("ButtonClick", "ButtonClick") + "]");
    EXPECT_EQ(am->catalogueSize(), 2u);
    EXPECT_EQ(CountLog(world, "error", "Pick twice"), 1);
    am->PlayLightSoundEffect(SoundIds::Pick);  // the first row's clip
    am->PlaySoundEffect(SoundIds::ButtonClick);
    EXPECT_FALSE(Playing("Fx1"));
    // ButtonClick has a valid row of its own, but it stands behind the duplicate, so it is
    // reported like a member without one.
    EXPECT_EQ(CountLog(world, "error", "SoundIds::ButtonClick"), 1);
    Seconds(0.4);
    EXPECT_TRUE(Playing("Light"));  // 0.5 s Pick, not the 1 s DoorOpen of the duplicate row
    Seconds(0.2);
    EXPECT_FALSE(Playing("Light"));
}

// The text starts with a comma because it is appended behind the AudioManager object in the
// scene's list. Volume starts at 0.2, which differs from the default of 1, so the test can tell
// that initialising set it.
constexpr const char* kSliders = R"(,
    { "name": "Volume", "components": [ { "type": "RectTransform" }, { "type": "Slider", "value": 0.2 } ] },
    { "name": "Sensitivity", "components": [ { "type": "RectTransform" }, { "type": "Slider", "maxValue": 10 } ] },
    { "name": "Mirror", "components": [ { "type": "RectTransform" }, { "type": "Slider", "maxValue": 10 } ] })";

TEST_F(AudioTest, SlidersShowTheStoredValuesOrDefaultsAndOnlyUpdatesWriteTheStore) {
    AudioManager* am = LoadAudioScene(testing::UsualRows(), kSliders);
    auto* volume = Get<engine::Slider>("Volume");
    auto* sens = Get<engine::Slider>("Sensitivity");
    // Moved away from 1 so that the initialisation's effect on the music channel can be seen.
    Channel("Bg")->volume = 0.5f;

    am->InitializeVolumeSlider(volume);
    am->InitializeSenstivitySlider(sens);
    EXPECT_FLOAT_EQ(volume->value(), 1.0f);
    EXPECT_FLOAT_EQ(Channel("Bg")->volume, 1.0f);
    EXPECT_FLOAT_EQ(sens->value(), 2.0f);
    EXPECT_EQ(am->volumeSlider.get(), volume);
    EXPECT_EQ(am->senstivitySlider.get(), sens);
    // Initialising only shows the defaults. As long as no key is written, a missing key still
    // means that the player has chosen nothing.
    EXPECT_FALSE(world.settings().HasKey("Volume"));
    EXPECT_FALSE(world.settings().HasKey("Senstivity"));

    // Moving the sliders runs the update operations.
    volume->SetValue(0.4f);
    EXPECT_FLOAT_EQ(world.settings().GetFloat("Volume"), 0.4f);
    EXPECT_FLOAT_EQ(Channel("Bg")->volume, 0.4f);
    EXPECT_FLOAT_EQ(world.get<engine::Audio>().masterVolume(), 0.4f);
    sens->SetValue(6.5f);
    // The store key is spelled "Senstivity", and reads and writes have to use that same spelling
    // to meet.
    EXPECT_FLOAT_EQ(world.settings().GetFloat("Senstivity"), 6.5f);

    // A second initialisation replaces the code handler: one is left.
    am->InitializeVolumeSlider(volume);
    // With two handlers left, a single move of the slider would run the update twice.
    EXPECT_EQ(volume->onValueChanged.listenerCount(), 1u);
    EXPECT_FLOAT_EQ(volume->value(), 0.4f);

    // The slider handed over last shows whatever value an update stores.
    auto* mirror = Get<engine::Slider>("Mirror");
    // From here on the manager's own slider is Mirror, while sens keeps the handler it was given
    // earlier.
    am->InitializeSenstivitySlider(mirror);
    EXPECT_FLOAT_EQ(mirror->value(), 6.5f);
    // Setting the value without notifying keeps the handler quiet, so the direct call below does
    // the work: it reads 3 from sens, stores it and passes it on to Mirror.
    sens->SetValueWithoutNotify(3.0f);
    am->UpdateSenstivity(sens);
    EXPECT_FLOAT_EQ(mirror->value(), 3.0f);
    EXPECT_FLOAT_EQ(world.settings().GetFloat("Senstivity"), 3.0f);
}

TEST_F(AudioTest, SlidersThatOutliveTheManagerNoLongerReachIt) {
    AudioManager* am = LoadAudioScene(testing::UsualRows(), kSliders);
    auto* volume = Get<engine::Slider>("Volume");
    auto* sens = Get<engine::Slider>("Sensitivity");
    am->InitializeVolumeSlider(volume);
    am->InitializeSenstivitySlider(sens);
    // The sliders are separate objects and stay alive. The frame lets the destruction take effect,
    // and the ASSERT confirms that the manager is gone before the sliders move.
    world.Destroy(am->gameObject());
    Frames(1);
    ASSERT_EQ(AudioManager::Stored(world), nullptr);
    volume->SetValue(0.7f);
    sens->SetValue(5.0f);
    // A handler still reaching the manager would have written these keys, as moving the sliders
    // does while it lives.
    EXPECT_FALSE(world.settings().HasKey("Volume"));
    EXPECT_FALSE(world.settings().HasKey("Senstivity"));
}

TEST_F(AudioTest, StoredValuesAreShownOnTheSliders) {
    // The values have to be in the store before the sliders are initialised, since that is when
    // they are read.
    world.settings().SetFloat("Volume", 0.25f);
    world.settings().SetFloat("Senstivity", 4.0f);
    AudioManager* am = LoadAudioScene(testing::UsualRows(), kSliders);
    auto* volume = Get<engine::Slider>("Volume");
    auto* sens = Get<engine::Slider>("Sensitivity");
    am->InitializeVolumeSlider(volume);
    am->InitializeSenstivitySlider(sens);
    EXPECT_FLOAT_EQ(volume->value(), 0.25f);
    EXPECT_FLOAT_EQ(Channel("Bg")->volume, 0.25f);
    EXPECT_FLOAT_EQ(sens->value(), 4.0f);
    // The master volume is set only when a slider moves.
    EXPECT_FLOAT_EQ(world.get<engine::Audio>().masterVolume(), 1.0f);
}

TEST_F(AudioTest, QualityPresetsSetLevelsZeroAndOne) {
    AudioManager* am = LoadAudioScene();
    // Low goes first, so that the step to level 1 shows as a change made by NormalQuality.
    am->LowQuality();
    EXPECT_EQ(world.application().qualityLevel(), 0);
    am->NormalQuality();
    EXPECT_EQ(world.application().qualityLevel(), 1);
}

}  // namespace
}  // namespace game
