#pragma once
// The world's audio service (`world.get<Audio>()`): clips by name, the master volume, the
// backend, and the real-time clock that every channel (AudioSource) plays on.
//
// Clips come from three places, looked up in this order by LoadClip:
//   1. clips registered from code (RegisterClip, e.g. AudioClips::Generate(...));
//   2. the catalogue <assets>/sounds/clips.json, read on the first lookup that needs it:
//        { "clips": [ { "name": "DoorOpen", "file": "door_open.ogg" },
//                     { "name": "Click", "generate": "tone", "seconds": 0.08, "frequency": 880, "gain": 0.4 },
//                     { "name": "Rustle", "generate": "noise", "seconds": 0.6 },
//                     { "name": "Thud", "generate": "synth", "seconds": 0.8, "layers": [...] } ] }
//      ("file" is relative to the catalogue's folder; a file's length is read from its header;
//      "synth" recipes are described in synth.h);
//   3. a file <assets>/sounds/<name>.wav, then <name>.ogg.
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"
#include "engine/core/service.h"

namespace engine {

class AudioSource;

class Audio final : public Service {
public:
    explicit Audio(World& world);
    ~Audio() override;

    // ---- clips ----
    // Adds a clip, replacing one of the same name.
    void RegisterClip(std::shared_ptr<const AudioClip> clip);
    // A registered (or already loaded) clip, or null.
    std::shared_ptr<const AudioClip> FindClip(std::string_view name) const;
    // A registered clip, else one from the catalogue or the sounds folder (registered then);
    // null when there is none, reported once per name as an error in the log.
    std::shared_ptr<const AudioClip> LoadClip(const std::string& name);
    // Reads a catalogue file (format above). Returns its errors, each naming the file, the JSON
    // path and the reason; a catalogue with errors registers nothing.
    std::vector<std::string> LoadCatalogue(const std::filesystem::path& file);
    // The folder that holds sounds/ (default "assets", relative to the working folder).
    void SetAssetFolder(std::filesystem::path folder);
    const std::filesystem::path& assetFolder() const { return assetFolder_; }

    // ---- listener ----
    // Scales everything heard; 0 to 1 (values outside are clamped).
    float masterVolume() const { return masterVolume_; }
    void SetMasterVolume(float volume);

    // ---- backend ----
    AudioBackend& backend() { return *backend_; }
    // Replaces the backend (null: the silent one). Sounds already playing go on in the
    // bookkeeping but are not heard on the new backend; later ones are.
    void SetBackend(std::unique_ptr<AudioBackend> backend);

    // Channels with sounds in progress.
    size_t activeSourceCount() const;

    void OnStage(Stage stage) override;

private:
    friend class AudioSource;
    void Track(AudioSource& source);

    std::filesystem::path assetFolder_ = "assets";
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>> clips_;
    std::set<std::string, std::less<>> reported_;
    bool catalogueRead_ = false;
    float masterVolume_ = 1;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<Ref<AudioSource>> active_;
};

}  // namespace engine
