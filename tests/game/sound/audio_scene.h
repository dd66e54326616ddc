#pragma once
// An audio manager with its five channels and a catalogue over short generated
// clips, for the sound tests. Clip lengths are chosen so a test can let one
// sound end while another plays.
#include <string>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "game/sound_light/audio_manager.h"
#include "tests/game/game_test_support.h"

namespace game::testing {

// `rows` is the JSON of the catalogue; `extra` is appended to the object list.
inline std::string AudioScene(const std::string& rows, const std::string& extra = "") {
    return R"({
  "scene": "Sound",
  "objects": [
    { "name": "AudioManager", "components": [ { "type": "AudioManager",
        "bgSource": { "ref": "AudioManager/Bg" }, "Clip_1": { "ref": "AudioManager/Fx1" }, "Clip_2": { "ref": "AudioManager/Fx2" },
        "Clip_3Loop": { "ref": "AudioManager/Loop" }, "LightSource": { "ref": "AudioManager/Light" },
        "sounds": )" +
           rows + R"( } ],
      "children": [
        { "name": "Bg", "components": [ { "type": "AudioSource" } ] },
        { "name": "Fx1", "components": [ { "type": "AudioSource" } ] },
        { "name": "Fx2", "components": [ { "type": "AudioSource" } ] },
        { "name": "Loop", "components": [ { "type": "AudioSource", "loop": true } ] },
        { "name": "Light", "components": [ { "type": "AudioSource" } ] } ] })" +
           extra + R"(
  ]
})";
}

inline std::string ClipRow(const std::string& member, const std::string& clip) {
    return "{ \"soundID\": \"" + member + "\", \"audioClip\": \"" + clip + "\" }";
}

// Rows for the members these tests play, each with a clip of its own name.
inline std::string UsualRows() {
    std::string out = "[";
    const char* members[] = {"BgSound", "TerrorSound", "ButtonClick", "DoorOpen",
                             "Pick",    "DoorShake",   "LightBlink",  "Clue"};
    for (size_t i = 0; i < sizeof(members) / sizeof(*members); ++i)
        out += (i ? ", " : "") + ClipRow(members[i], members[i]);
    return out + "]";
}

class AudioTest : public GameWorld {
protected:
    // Clip lengths in seconds.
    void RegisterClips() {
        auto& audio = world.get<engine::Audio>();
        const std::pair<const char*, double> clips[] = {{"BgSound", 8},      {"TerrorSound", 8}, {"ButtonClick", 0.1},
                                                        {"DoorOpen", 1.0},   {"Pick", 0.5},      {"DoorShake", 2},
                                                        {"LightBlink", 0.3}, {"Clue", 0.6}};
        for (auto [name, seconds] : clips) audio.RegisterClip(engine::AudioClips::Generate(name, seconds));
    }
    AudioManager* LoadAudioScene(const std::string& rows = UsualRows(), const std::string& extra = "") {
        RegisterClips();
        Load(AudioScene(rows, extra));
        Frames(1);  // the catalogue is built on start
        return Get<AudioManager>("AudioManager");
    }
    engine::AudioSource* Channel(const std::string& name) { return Get<engine::AudioSource>("AudioManager/" + name); }
    bool Playing(const std::string& name) { return Channel(name)->isPlaying(); }
    size_t Voices(const std::string& name) { return Channel(name)->voiceCount(); }
};

}  // namespace game::testing
