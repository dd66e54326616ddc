// Channels set up from scene data, and clip fields in scene data.
#include "audio_test_support.h"

namespace audio_test {
namespace {

using SceneChannels = AudioFixture;

TEST_F(SceneChannels, ChannelFieldsComeFromSceneDataAndPlayOnAwakePlays) {
    auto r = world.scenes().LoadSceneFromText(R"({ "scene": "Menu", "objects": [
        { "name": "AudioManager", "children": [
            { "name": "bgSource", "components": [
                { "type": "AudioSource", "clip": "Music", "loop": true, "volume": 0.6, "playOnAwake": true } ] },
            { "name": "Clip_3Loop", "components": [
                { "type": "AudioSource", "clip": null, "loop": true, "mute": true, "pitch": 1.5 } ] } ] } ] })",
                                              "test.json");
    // The message reads errors[0] only if there is one, since a failed result with an empty list
    // would otherwise be read out of range.
    ASSERT_TRUE(r) << (r.errors.empty() ? "" : r.errors[0]);
    auto* bg = world.FindPath("AudioManager/bgSource")->GetComponent<AudioSource>();
    auto* loop = world.FindPath("AudioManager/Clip_3Loop")->GetComponent<AudioSource>();
    EXPECT_TRUE(bg->isPlaying());
    EXPECT_FLOAT_EQ(bg->volume, 0.6f);
    EXPECT_EQ(bg->clip.name(), "Music");
    // This channel has neither a clip nor playOnAwake, so loading it starts nothing. A null clip
    // is valid and reads as empty.
    EXPECT_FALSE(loop->isPlaying());
    EXPECT_TRUE(loop->clip.empty());
    EXPECT_TRUE(loop->mute);
    EXPECT_FLOAT_EQ(loop->pitch, 1.5f);
    // Looping keeps the channel playing over these seconds.
    Seconds(5);
    EXPECT_TRUE(bg->isPlaying());

    // Scene wiring reaches the channel through its registered operations.
    const TypeInfo* type = world.types().find("AudioSource");
    // The call is made through the type's operation table, with an empty Value because Stop takes
    // no argument here. ASSERT is used since the next check means nothing if the call was refused.
    ASSERT_TRUE(type->FindOp("Stop")->call(*bg, Value()));
    EXPECT_FALSE(bg->isPlaying());
    ASSERT_TRUE(type->FindOp("Play")->call(*bg, Value()));
    EXPECT_TRUE(bg->isPlaying());
    // These two are only looked up, not called.
    for (const char* op : {"Pause", "UnPause"}) EXPECT_NE(type->FindOp(op), nullptr) << op;
}

TEST_F(SceneChannels, BadClipValuesAreSceneErrors) {
    struct Case { const char* value; const char* reason; };
    // The values are pasted into the scene as raw JSON, so a text case carries its own quotes,
    // while 5 arrives as a number.
    for (const Case& c : {Case{"5", "expected a clip name (text) or null, found an integer"},
                          Case{"\"../../etc/passwd\"", "must stay inside the sounds folder"},
                          Case{"\"\"", "a clip name is a non-empty text"}}) {
        auto r = world.scenes().LoadSceneFromText(std::string(R"({ "objects": [ { "name": "A", "components": [
            { "type": "AudioSource", "clip": )") + c.value + "} ] } ] }", "bad.json");
        EXPECT_FALSE(r) << c.value;
        // One bad value gives exactly one error, with no follow-up messages. The check must stop
        // the test on failure because errors[0] is read next.
        ASSERT_EQ(r.errors.size(), 1u) << c.value;
        // An error starts with the source name given to the load, followed by the path of the
        // field inside the JSON.
        EXPECT_NE(r.errors[0].find("bad.json: /objects/0/components/0/clip: "), std::string::npos) << r.errors[0];
        EXPECT_NE(r.errors[0].find(c.reason), std::string::npos) << r.errors[0];
    }
}

TEST_F(SceneChannels, InstantiatedChannelKeepsItsSettingsAndDumpsItsState) {
    AudioSource& ch = Channel("Template", "Shot");
    ch.volume = 0.25f;
    // The template has to be playing before it is copied, otherwise a silent copy would prove
    // nothing.
    ch.Play();
    GameObject* copy = world.Instantiate(ch.gameObject());
    auto* c = copy->GetComponent<AudioSource>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->clip.name(), "Shot");
    EXPECT_FLOAT_EQ(c->volume, 0.25f);
    EXPECT_FALSE(c->isPlaying());  // what plays is not copied

    const TypeInfo* type = world.types().find("AudioSource");
    const FieldInfo* state = type->FindField("isPlaying");
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->readOnly);
    // Here write turns a component's field into JSON. The same FieldInfo serves both channels and
    // gives true for the template and false for its copy, so the value is read from the object
    // passed in.
    EXPECT_EQ(state->write(&ch, world.types()), json(true));
    EXPECT_EQ(state->write(c, world.types()), json(false));
    // A clip is written as its plain name, the same form in which scene data gives it.
    EXPECT_EQ(type->FindField("clip")->write(&ch, world.types()), json("Shot"));
}

}  // namespace
}  // namespace audio_test
