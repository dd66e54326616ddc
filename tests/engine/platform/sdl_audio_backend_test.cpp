// The heard backend on SDL's dummy driver (real time, no sound device needed).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_types.h"
#include "engine/platform/sdl_audio_backend.h"
#include "engine/core/world.h"

namespace {

using namespace engine;

// Plays two clips through a real SDL backend and checks that the engine's idea of what is playing
// agrees with the number of busy SDL channels. One clip is a WAV file in a temporary asset folder,
// the other a registered recipe; the world's clock runs the short one out before Stop ends the
// other.
TEST(SdlAudioBackend, PlaysGeneratedAndFileClipsAndStopsThemWithTheBookkeeping) {
    // Must precede Open, as SDL picks its driver on initialisation; the 0 keeps a driver already
    // set in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string error;
    auto opened = SdlAudioBackend::Open(error);
    if (!opened) GTEST_SKIP() << "no audio device: " << error;
    // Taken before ownership moves to audio, so the channel count can still be read later.
    SdlAudioBackend* sdl = opened.get();

    TypeRegistry types;
    registerAudioTypes(types);
    World world(types);
    Audio& audio = world.get<Audio>();
    audio.SetBackend(std::move(opened));
    EXPECT_STREQ(audio.backend().name(), "sdl");

    const auto dir = std::filesystem::temp_directory_path() / ("dh_audio_sdl_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "sounds");
    {
        const auto wav = AudioClips::EncodeWav(AudioClips::Synthesize(*AudioClips::Generate("x", 1.0), 22050), 22050);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a clip is loaded from it.
        std::ofstream(dir / "sounds" / "hum.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
    }
    audio.SetAssetFolder(dir);
    audio.RegisterClip(AudioClips::Generate("Beep", 0.25, {ClipRecipe::Wave::Tone, 660, 0.3f}));

    GameObject& go = world.CreateObject("Speaker");
    auto* source = static_cast<AudioSource*>(go.AddComponent(*types.find("AudioSource")));
    source->clip = "hum";
    source->Play();
    source->PlayOneShot("Beep");
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(sdl->playingChannelCount(), 2);
    EXPECT_FALSE(world.log().Contains("cannot be played"));

    // 2 x 0.125 s is exactly the Beep's 0.25 s, while the 1 s hum still has time left.
    world.Run(2, 0.125f);  // the beep is over in the bookkeeping, and silenced
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(sdl->playingChannelCount(), 1);

    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(sdl->playingChannelCount(), 0);
    std::filesystem::remove_all(dir);
}

}  // namespace
