/*
 * Checks when an AudioSource starts, overlaps, pauses and ends its sounds, in simulated frames
 * instead of real time. A test takes a channel from the fixture, starts sounds on it, advances the
 * world by whole frames and reads the channel's state. Where it matters what reaches the output, a
 * recording backend is swapped in before the first sound, so voice 1 is the first sound started
 * and voice 2 the next. The lengths are multiples of the frame, which lets a test check the last
 * playing frame and the one after it.
 */
#include "audio_test_support.h"

namespace audio_test {
namespace {

using Channels = AudioFixture;

// Music runs from frame 0 to 8 and the one-shot from frame 6 to 10, so the channel must report
// playing for 1.25 s, longer than its own clip.
TEST_F(Channels, OneShotLayersOnThePlayingClipAndTheChannelPlaysUntilTheLastSoundEnds) {
    AudioSource& ch = Channel("Clip_1", "Music");  // 1.0 s
    ch.Play();
    Seconds(0.75f);
    ch.PlayOneShot("Shot");  // 0.5 s, over the music: ends 0.25 s after it
    EXPECT_EQ(ch.voiceCount(), 2u);
    EXPECT_EQ(ch.clip.name(), "Music");  // one-shots leave the channel's clip alone

    Seconds(0.25f);  // music over, one-shot still sounding
    EXPECT_TRUE(ch.isPlaying());
    EXPECT_EQ(ch.voiceCount(), 1u);
    EXPECT_FLOAT_EQ(ch.time(), 0.0f);  // the channel's own clip no longer plays

    // Frame 9, at 1.125 s: the one-shot has one frame left. The next step reaches 1.25 s, where it
    // ends.
    Seconds(0.125f);
    EXPECT_TRUE(ch.isPlaying());
    Seconds(0.125f);
    EXPECT_FALSE(ch.isPlaying());
    // The channel leaves the active count in the frame its last sound ends, with no further step.
    EXPECT_EQ(audio().activeSourceCount(), 0u);
}

TEST_F(Channels, ClipPlaysForExactlyItsLength) {
    AudioSource& ch = Channel("A", "Shot");  // 0.5 s = 4 frames
    ch.Play();
    // Frames 1 to 3 end at 0.125, 0.25 and 0.375 s. The fourth reaches 0.5 s, and a clip whose
    // time equals its length counts as over.
    for (int frame = 1; frame <= 3; ++frame) {
        world.Step(kFrame);
        EXPECT_TRUE(ch.isPlaying()) << "frame " << frame;
        EXPECT_FLOAT_EQ(ch.time(), frame * kFrame);
    }
    world.Step(kFrame);
    EXPECT_FALSE(ch.isPlaying());
}

TEST_F(Channels, OneShotOnAnIdleChannelMakesItPlayWithoutAClip) {
    AudioSource& ch = Channel("A");
    EXPECT_FALSE(ch.isPlaying());
    ch.PlayOneShot("Shot");
    EXPECT_TRUE(ch.isPlaying());
    EXPECT_TRUE(ch.clip.empty());
    ch.PlayOneShot("Step");  // one-shots overlap on one channel
    ch.PlayOneShot(AudioClips::Generate("Knock", 2.0));  // a clip from code needs no registering
    EXPECT_EQ(ch.voiceCount(), 3u);
    // After 1 s the 0.5 s and 0.25 s sounds are over, while the 2 s one has 1 s left, so one voice
    // remains.
    Seconds(1);
    EXPECT_EQ(ch.voiceCount(), 1u);
    EXPECT_TRUE(ch.isPlaying());
}

TEST_F(Channels, StopEndsTheClipAndEveryOneShot) {
    RecordingBackend& rec = Record();
    AudioSource& ch = Channel("A", "Music");
    // Looping keeps the clip from ending by itself, so the silence below can only come from Stop.
    ch.loop = true;
    ch.Play();
    ch.PlayOneShot("Shot");
    ch.PlayOneShot("Step");
    // Asserted first, because finding 0 sounding later proves nothing unless three were sounding
    // before.
    ASSERT_EQ(rec.sounding(), 3);

    ch.Stop();
    EXPECT_FALSE(ch.isPlaying());
    EXPECT_EQ(ch.voiceCount(), 0u);
    EXPECT_EQ(rec.sounding(), 0);  // nothing heard after Stop either
    // A loop that Stop had left half alive would start sounding again in these frames.
    Seconds(1);
    EXPECT_FALSE(ch.isPlaying());
}

TEST_F(Channels, PlayRestartsTheClipButKeepsOneShots) {
    RecordingBackend& rec = Record();
    AudioSource& ch = Channel("A", "Music");
    ch.Play();
    ch.PlayOneShot("Shot");
    // At 0.25 s Music has 0.75 s left and Shot 0.25 s, so neither has ended by itself when Play is
    // called again.
    Seconds(0.25f);
    ch.Play();
    EXPECT_FLOAT_EQ(ch.time(), 0.0f);
    EXPECT_EQ(ch.voiceCount(), 2u);
    EXPECT_TRUE(rec.voices.at(1).stopped);  // the first run of the clip
    // Voice 2 is the one-shot and voice 3 the restarted Music; these two are the ones still
    // sounding.
    EXPECT_EQ(rec.sounding(), 2);
}

TEST_F(Channels, LoopingChannelStaysPlayingUntilLoopIsCleared) {
    AudioSource& ch = Channel("Loop", "Shot");  // 0.5 s
    ch.loop = true;
    ch.Play();
    // 80 frames make 20 whole passes of 4 frames, so the channel stands at the start of a new pass
    // and the times below count from there.
    Seconds(10);
    EXPECT_TRUE(ch.isPlaying());
    EXPECT_LT(ch.time(), 0.5f);

    Seconds(0.125f);  // 0.125 s into the current pass
    ch.loop = false;  // the pass under way is the last
    // 0.125 + 0.25 = 0.375 s into the last pass, still short of 0.5 s. The following frame
    // completes it and, with loop cleared, ends the channel.
    Seconds(0.25f);
    EXPECT_TRUE(ch.isPlaying());
    Seconds(0.125f);
    EXPECT_FALSE(ch.isPlaying());
}

TEST_F(Channels, PlaysOnRealTimeWhileTheGameIsPaused) {
    // Scale 0 holds game time at 0 while frames still last 0.125 s of real time. The 0.5 s clip
    // must therefore end after four frames even though the game clock never moves.
    world.time().SetTimeScale(0);
    AudioSource& ch = Channel("A", "Shot");
    ch.Play();
    Seconds(0.375f);
    EXPECT_TRUE(ch.isPlaying());
    EXPECT_DOUBLE_EQ(world.time().time(), 0.0);
    Seconds(0.125f);
    EXPECT_FALSE(ch.isPlaying());
}

TEST_F(Channels, PitchChangesHowLongASoundLasts) {
    AudioSource& ch = Channel("A", "Music");
    // At pitch 2 the 1 s clip is used up twice as fast and lasts 0.5 s: still playing after three
    // frames, over after the fourth.
    ch.pitch = 2;
    ch.Play();
    Seconds(0.375f);
    EXPECT_TRUE(ch.isPlaying());
    Seconds(0.125f);
    EXPECT_FALSE(ch.isPlaying());
}

TEST_F(Channels, PauseHoldsEverySoundAndUnPauseGoesOn) {
    RecordingBackend& rec = Record();
    AudioSource& ch = Channel("A", "Shot");
    ch.Play();
    Seconds(0.25f);
    ch.Pause();
    // A paused channel reports paused and not playing, so a caller that waits for isPlaying to
    // turn false must also look at isPaused.
    EXPECT_FALSE(ch.isPlaying());
    EXPECT_TRUE(ch.isPaused());
    EXPECT_EQ(rec.sounding(), 0);
    // The wait is ten times the clip's length, yet the position stays at 0.25 s. After UnPause the
    // remaining 0.25 s take two frames.
    Seconds(5);
    EXPECT_FLOAT_EQ(ch.time(), 0.25f);

    ch.UnPause();
    EXPECT_TRUE(ch.isPlaying());
    Seconds(0.125f);
    EXPECT_TRUE(ch.isPlaying());
    Seconds(0.125f);
    EXPECT_FALSE(ch.isPlaying());
}

TEST_F(Channels, ChannelStopsWhenItsObjectIsDeactivatedOrItIsDisabled) {
    GameObject& manager = world.CreateObject("Manager");
    GameObject& child = world.CreateObject("Clip_1");
    child.transform().SetParent(&manager.transform());
    auto* a = child.AddComponent<AudioSource>();
    a->clip = "Music";
    a->loop = true;
    a->Play();
    manager.SetActive(false);  // the parent: the channel is no longer active in hierarchy
    EXPECT_FALSE(a->isPlaying());

    a->Play();  // refused while inactive
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(world.log().Contains("cannot play", "warning"));

    // The parent is active again so that the channel may play, which leaves disabling the
    // component as the cause of the stop checked next.
    manager.SetActive(true);
    a->Play();
    a->SetEnabled(false);
    EXPECT_FALSE(a->isPlaying());
}

TEST_F(Channels, DestroyedChannelIsSilencedAndForgotten) {
    RecordingBackend& rec = Record();
    AudioSource& ch = Channel("A", "Music");
    ch.loop = true;
    ch.Play();
    // The object is given one frame before silence is checked and a second before the count. From
    // here the checks go through the backend and the audio system, not through ch.
    world.Destroy(ch.gameObject());
    world.Step(kFrame);
    EXPECT_EQ(rec.sounding(), 0);
    world.Step(kFrame);
    EXPECT_EQ(audio().activeSourceCount(), 0u);
}

TEST_F(Channels, MasterVolumeAndMuteAreStatesAndReachTheBackend) {
    RecordingBackend& rec = Record();
    AudioSource& ch = Channel("A", "Music");
    ch.volume = 0.8f;
    audio().SetMasterVolume(0.5f);
    ch.Play();
    EXPECT_FLOAT_EQ(audio().masterVolume(), 0.5f);
    // Channel volume times master volume: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(rec.voices.at(1).volume, 0.4f);

    ch.PlayOneShot("Shot", 0.5f);
    // A one-shot's own scale multiplies in as well: 0.8 * 0.5 * 0.5 = 0.2.
    EXPECT_FLOAT_EQ(rec.voices.at(2).volume, 0.2f);

    ch.mute = true;  // a field: the next frame mixes it
    world.Step(kFrame);
    EXPECT_TRUE(ch.mute);
    EXPECT_TRUE(ch.isPlaying());  // muted channels still play (and end) as usual
    EXPECT_FLOAT_EQ(rec.voices.at(1).volume, 0.0f);
    EXPECT_FLOAT_EQ(rec.voices.at(2).volume, 0.0f);

    ch.mute = false;
    // No frame runs before the check, so this call itself must pass the new volumes to voices
    // already sounding, with the cleared mute taken into account: 0.8 * 1 = 0.8.
    audio().SetMasterVolume(1);
    EXPECT_FLOAT_EQ(rec.voices.at(1).volume, 0.8f);
}

TEST_F(Channels, VolumesAreClampedIntoRange) {
    struct Case { float master; float expected; };
    // NaN has to become 0. Comparisons with NaN are false, so an ordinary clamp would let it
    // through into the volumes multiplied by it.
    for (const Case& c : {Case{2.0f, 1.0f}, Case{-1.0f, 0.0f}, Case{0.25f, 0.25f}, Case{std::nanf(""), 0.0f}}) {
        audio().SetMasterVolume(c.master);
        EXPECT_FLOAT_EQ(audio().masterVolume(), c.expected) << c.master;
    }
    RecordingBackend& rec = Record();
    audio().SetMasterVolume(1);
    AudioSource& ch = Channel("A", "Music");
    ch.volume = 3;
    ch.Play();
    // The channel's 3 and the one-shot's 4 must both arrive as 1.0, not as 3 or as the product 12.
    ch.PlayOneShot("Shot", 4);
    EXPECT_FLOAT_EQ(rec.voices.at(1).volume, 1.0f);
    EXPECT_FLOAT_EQ(rec.voices.at(2).volume, 1.0f);
}

TEST_F(Channels, EveryStartedClipIsTracedWithItsChannelPath) {
    GameObject& manager = world.CreateObject("AudioManager");
    GameObject& child = world.CreateObject("bgSource");
    child.transform().SetParent(&manager.transform());
    auto* ch = child.AddComponent<AudioSource>();
    ch->clip = "Music";
    ch->Play();
    EXPECT_FALSE(world.log().Contains("Music on"));  // off until asked for

    world.log().EnableTrace("sound");
    ch->loop = true;
    ch->Play();
    ch->PlayOneShot("Shot");
    std::vector<std::string> lines;
    // Entries of other levels are filtered out. Comparing the whole list then checks the text, the
    // order and that the Play made before tracing was switched on left no line.
    for (const auto& e : world.log().entries())
        if (e.level == "sound") lines.push_back(e.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"Music on AudioManager/bgSource (loop)", "Shot on AudioManager/bgSource"}));
}

TEST_F(Channels, UnknownClipIsReportedOnceAndNothingPlays) {
    // The folder does not exist, so the name can be found neither among the registered clips nor
    // on disk.
    audio().SetAssetFolder(std::filesystem::path(DARKHOUSE_SOURCE_DIR) / "tests" / "no-such-folder");
    AudioSource& ch = Channel("A", "Missing");
    ch.Play();
    ch.Play();
    ch.PlayOneShot("Missing");
    EXPECT_FALSE(ch.isPlaying());
    int errors = 0;
    // The condition adds 0 or 1 per entry. Three attempts were made through two different calls,
    // and together they may log one error.
    for (const auto& e : world.log().entries()) errors += e.level == "error" && e.text.find("\"Missing\"") != std::string::npos;
    EXPECT_EQ(errors, 1);
}

TEST_F(Channels, EmptyClipOrZeroLengthClipPlaysNothing) {
    audio().RegisterClip(AudioClips::Generate("Silence", 0));
    AudioSource& ch = Channel("A");
    ch.Play();
    EXPECT_FALSE(ch.isPlaying());
    ch.clip = "Silence";
    // Looping is the harder case for a clip of length 0, since a position cannot be wrapped by a
    // length of 0.
    ch.loop = true;
    ch.Play();
    EXPECT_FALSE(ch.isPlaying());
}

}  // namespace
}  // namespace audio_test
