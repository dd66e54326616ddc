/*
 * Gives audio tests a world to step in fixed frames, holding three generated clips of known
 * length. Tests add sources to objects in that world and advance it by seconds, which are turned
 * into whole frames. Once a test swaps in the recording backend, the requests that reach it end up
 * in a map of voices and a list of prepared clips, which the test reads back directly. The swap
 * has to come before the calls that are to be recorded.
 */
#pragma once
// A backend that records what the channels ask of it, and a world with audio types registered.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_types.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace audio_test {

using namespace engine;

struct RecordingBackend final : AudioBackend {
    struct Voice {
        std::string clip;
        bool loop = false;
        float volume = 0;
        bool paused = false;
        bool stopped = false;
    };
    std::map<VoiceId, Voice> voices;
    std::vector<std::string> prepared;
    VoiceId next = 0;

    const char* name() const override { return "recording"; }
    VoiceId Start(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume, float) override {
        // Ids start at 1 because of the pre-increment, and an entry stays in the map after Stop,
        // so a test can still inspect a voice that has ended.
        voices[++next] = {clip->name, loop, volume, false, false};
        return next;
    }
    void Prepare(const std::shared_ptr<const AudioClip>& clip) override { prepared.push_back(clip->name); }
    // at() throws for an id that Start did not hand out, so a call on an unknown voice fails the
    // test instead of adding an entry.
    void Stop(VoiceId id) override { voices.at(id).stopped = true; }
    void SetPaused(VoiceId id, bool paused) override { voices.at(id).paused = paused; }
    void SetVolume(VoiceId id, float volume) override { voices.at(id).volume = volume; }
    int sounding() const {
        int n = 0;
        for (const auto& [id, v] : voices) n += !v.stopped && !v.paused;
        return n;
    }
};

class AudioFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.125f;  // exact in binary, so lengths end on frame edges

    AudioFixture() : world(Types()) {
        audio().RegisterClip(AudioClips::Generate("Music", 1.0));
        audio().RegisterClip(AudioClips::Generate("Shot", 0.5));
        audio().RegisterClip(AudioClips::Generate("Step", 0.25, {ClipRecipe::Wave::Noise}));
    }

    static const TypeRegistry& Types() {
        static TypeRegistry types = [] {
            TypeRegistry t;
            registerAudioTypes(t);
            return t;
        }();
        return types;
    }

    Audio& audio() { return world.get<Audio>(); }
    RecordingBackend& Record() {
        auto b = std::make_unique<RecordingBackend>();
        // Taken before the move, since b is empty afterwards; the reference lasts only as long as
        // the new owner keeps the backend.
        RecordingBackend& ref = *b;
        audio().SetBackend(std::move(b));
        return ref;
    }
    AudioSource& Channel(const std::string& name, const std::string& clip = {}) {
        GameObject& go = world.CreateObject(name);
        auto* s = static_cast<AudioSource*>(go.AddComponent(*world.types().find("AudioSource")));
        s->clip = clip;
        return *s;
    }
    // Rounds to the nearest whole frame: 0.375 s gives int(3.5) = 3 frames.
    void Seconds(float s) { world.Run(int(s / kFrame + 0.5f), kFrame); }

    World world;
};

}  // namespace audio_test
