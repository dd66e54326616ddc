// The antagonist's speech lines: the typed first text, the second text, the panel's life, the
// quieter effect channels and the line counter that advances only once the lighter is carried.
#include <string>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/text.h"
#include "game/interaction/pick.h"
#include "game/story/show_text_manager.h"
#include "tests/game/game_test_support.h"

namespace game {
namespace {

const char* kScene = R"({
  "scene": "Speech",
  "objects": [
    { "name": "Player", "components": [ { "type": "Pick" } ] },
    { "name": "Audio", "components": [ { "type": "AudioManager",
        "Clip_1": { "ref": "Audio/One", "component": "AudioSource" }, "Clip_2": { "ref": "Audio/Two", "component": "AudioSource" },
        "sounds": [ { "soundID": "Vessavoice", "audioClip": "Vessavoice" } ] } ],
      "children": [ { "name": "One", "components": [ { "type": "AudioSource" } ] },
                    { "name": "Two", "components": [ { "type": "AudioSource" } ] } ] },
    { "name": "HUD", "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ],
      "children": [ { "name": "Speech", "active": false, "components": [ { "type": "RectTransform" } ],
                      "children": [ { "name": "Text", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] } ] } ] },
    { "name": "Vessa", "components": [ { "type": "ShowTextManager", "MaxVessasTextCount": 2,
        "VessaDialogueBg": { "ref": "HUD/Speech" }, "Text": { "ref": "HUD/Speech/Text", "component": "Text" },
        "vessatext": [
          { "Text_1": "Who is there?", "Text_2": "Leave my house.", "IsSecondDilogue": true },
          { "Text_1": "I can hear you breathe." },
          { "Text_1": "Found you.", "Text_2": "unused" } ] } ] }
  ] })";

class ShowTextManagerTest : public testing::GameWorld {
protected:
    void SetUp() override {
        // The voice is over well before the line closes.
        world.get<engine::Audio>().RegisterClip(engine::AudioClips::Generate("Vessavoice", 2.0));
        world.log().EnableTrace("sound");
        Load(kScene);
        Frames(1);
        speech = Get<ShowTextManager>("Vessa");
        pick = Get<Pick>("Player");
    }
    std::string Shown() { return Get<engine::Text>("HUD/Speech/Text")->text; }
    bool Open() { return Find("HUD/Speech")->activeSelf(); }
    float Volume(const char* channel) { return Get<engine::AudioSource>(std::string("Audio/") + channel)->volume; }
    int Voices() {
        int n = 0;
        for (const auto& e : world.log().entries())
            if (e.level == "sound" && e.text.rfind("Vessavoice on", 0) == 0) ++n;
        return n;
    }
    // A line on screen: the panel up, the manager busy, the detector paused.
    void ExpectBusy() {
        EXPECT_TRUE(Open());
        EXPECT_TRUE(speech->isPlaying());
        EXPECT_FALSE(pick->CanInteract);
    }
    void ExpectClosed() {
        EXPECT_FALSE(Open());
        EXPECT_EQ(Shown(), "");
        EXPECT_FALSE(speech->isPlaying());
        EXPECT_TRUE(pick->CanInteract);
    }

    ShowTextManager* speech = nullptr;
    Pick* pick = nullptr;
};

TEST_F(ShowTextManagerTest, FirstTextIsTypedThenTheSecondFollowsAndTheLineCloses) {
    speech->ShowText();
    ExpectBusy();
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(Voices(), 1);
    EXPECT_FLOAT_EQ(Volume("One"), 0.3f);
    EXPECT_FLOAT_EQ(Volume("Two"), 0.3f);

    Seconds(1.5);
    const std::string half = Shown();
    EXPECT_GT(half.size(), 0u);
    EXPECT_LT(half.size(), std::string("Who is there?").size());
    EXPECT_EQ(std::string("Who is there?").rfind(half, 0), 0u);
    // A request while the line is on screen is ignored, not queued: nothing restarts.
    speech->ShowText();
    speech->ActiveDialogues();
    EXPECT_EQ(Voices(), 1);
    EXPECT_GE(Shown().size(), half.size());

    Seconds(1.6);  // typed after 3 s, and held for a second
    EXPECT_EQ(Shown(), "Who is there?");
    Seconds(0.8);
    EXPECT_EQ(Shown(), "Who is there?");
    Seconds(0.3);  // the second text starts over from nothing
    EXPECT_LT(Shown().size(), std::string("Leave my house.").size());
    Seconds(3.1);
    EXPECT_EQ(Shown(), "Leave my house.");
    ExpectBusy();

    Seconds(2.6);  // still up just before 6 s after the second text began
    ExpectBusy();
    Seconds(0.3);
    ExpectClosed();
    // Without the lighter the same line comes back next time, and the voice having ended
    // before the close, the channels stay at the speech volume until a line restores them.
    EXPECT_EQ(speech->count, 0);
    EXPECT_FLOAT_EQ(Volume("One"), 0.3f);
    speech->ShowText();
    Seconds(3.1);
    EXPECT_EQ(Shown(), "Who is there?");
    EXPECT_EQ(Voices(), 2);
}

TEST_F(ShowTextManagerTest, CountAdvancesOnlyWithTheLighterAndStopsAtTheMaximum) {
    pick->LighterPick = true;
    struct Step {
        const char* shows;
        int countAfter;
        double closesAfter;  // seconds from the request
    };
    // A line without a second text stays 3 s after it is typed, like the last text of one with.
    const Step steps[] = {{"Leave my house.", 1, 10.0}, {"I can hear you breathe.", 2, 6.0},
                          {"Found you.", 2, 6.0}, {"Found you.", 2, 6.0}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.shows);
        speech->ShowText();
        Seconds(s.closesAfter - 0.3);
        EXPECT_EQ(Shown(), s.shows);
        ExpectBusy();
        Seconds(0.5);
        ExpectClosed();
        EXPECT_EQ(speech->count, s.countAfter);
        // With the lighter the channels are back at full volume once the line has run.
        EXPECT_FLOAT_EQ(Volume("One"), 1.0f);
        EXPECT_FLOAT_EQ(Volume("Two"), 1.0f);
    }

    // CountAdd has no limit; a count past the lines is reported and shows nothing, and the
    // detector is not left switched off.
    speech->CountAdd();
    EXPECT_EQ(speech->count, 3);
    speech->ShowText();
    EXPECT_TRUE(Logged("ShowTextManager has no speech line at count 3"));
    ExpectClosed();
}

}  // namespace
}  // namespace game
