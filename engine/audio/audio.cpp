/*
 * Finds audio clips by name, keeps a list of the sources that have sounding voices, and owns the
 * backend their voices play through. A clip request goes first to the registered clips, then to
 * the catalogue, read on the first miss, and last to a loose sound file. Sources enter the list
 * through Track, advance once per frame at the input stage, and drop out once destroyed or left
 * without voices. The backend pointer is set at construction and never becomes null, so calls on
 * it need no check. A voice's backend id belongs to the current backend, with 0 meaning none.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/audio/synth.h"
#include "engine/core/json_text.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"

namespace engine {

Audio::Audio(World& world) : Service(world), backend_(std::make_unique<SilentAudioBackend>()) {
    backend_->SetLog(&world.log());
    // Channels advance first thing in a frame, so a sound whose length has passed by this
    // frame's real time is over for everything that runs in it.
    world.Hook(Stage::Input, *this, -1000);
}

// Voices live in their sources, so each id is zeroed after its stop; a source that outlives this
// service then holds no id from the destroyed backend.
Audio::~Audio() {
    for (auto& s : active_)
        if (s)
            for (auto& v : s->voices_) {
                if (v.backendId) backend_->Stop(v.backendId);
                v.backendId = 0;
            }
}

// Replaces a clip already held under the same name. Forgetting the reported failure lets a later
// one for this name be logged again.
void Audio::RegisterClip(std::shared_ptr<const AudioClip> clip) {
    if (!clip) return;
    reported_.erase(clip->name);
    clips_[clip->name] = std::move(clip);
}

std::shared_ptr<const AudioClip> Audio::FindClip(std::string_view name) const {
    auto it = clips_.find(std::string(name));
    return it == clips_.end() ? nullptr : it->second;
}

// Returns null on failure and logs it once per name, so a sound requested every frame cannot flood
// the log. RegisterClip and SetAssetFolder reset that memory.
std::shared_ptr<const AudioClip> Audio::LoadClip(const std::string& name) {
    if (auto c = FindClip(name)) return c;
    auto report = [&](const std::string& why) {
        if (reported_.insert(name).second) world().log().Error("Audio clip \"" + name + "\": " + why);
        return nullptr;
    };
    // Must come before the name is joined to a folder to make a path below.
    if (std::string why = AudioClips::CheckName(name); !why.empty()) return report(why);
    const std::filesystem::path sounds = assetFolder_ / "sounds";
    if (!catalogueRead_) {
        // Set before the read, so a missing or faulty catalogue is not parsed again on each miss.
        catalogueRead_ = true;
        const auto file = sounds / "clips.json";
        std::error_code ec;
        if (std::filesystem::exists(file, ec))
            for (const auto& e : LoadCatalogue(file)) world().log().Error(e);
        if (auto c = FindClip(name)) return c;
    }
    // The order is the priority: with both door.wav and door.ogg present, the .wav is used. If it
    // fails to load, the search ends with that error and the .ogg is not tried.
    for (const char* ext : {".wav", ".ogg"}) {
        const auto file = sounds / (name + ext);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        std::string error;
        auto c = AudioClips::FromFile(name, file, error);
        if (!c) return report(error);
        RegisterClip(c);
        return c;
    }
    return report("no such clip (registered, in the catalogue, or a .wav or .ogg file under " + sounds.string() + ")");
}

// Returns the errors, empty on success. A faulty entry is skipped and the loop goes on, so one run
// lists the problems of the whole file.
std::vector<std::string> Audio::LoadCatalogue(const std::filesystem::path& file) {
    std::vector<std::string> errors;
    json doc;
    if (!ReadJsonFile(file, doc, errors, SceneLoader::Limits())) return errors;

    ReadContext ctx(world().types(), file.string());
    std::vector<std::shared_ptr<AudioClip>> found;
    if (!doc.is_object() || !doc.contains("clips") || !doc["clips"].is_array()) {
        ctx.Error("a clip catalogue is {\"clips\": [...]}");
        return ctx.errors;
    }
    const json& list = doc["clips"];
    // Catches duplicates within this file only; a name registered earlier is replaced without an
    // error.
    std::set<std::string> names;
    const std::filesystem::path folder = file.parent_path();
    for (size_t i = 0; i < list.size(); ++i) {
        ReadContext::Scope at(ctx, "clips");
        ReadContext::Scope item(ctx, i);
        const json& e = list[i];
        if (!e.is_object()) { ctx.Error("expected a clip {\"name\", \"file\" or \"generate\"}, found " + codec::Describe(e)); continue; }
        const bool isFile = e.contains("file"), isGen = e.contains("generate");
        // Equal flags mean the entry has both keys or neither, and each case is an error.
        if (isFile == isGen) { ctx.Error("a clip has either a \"file\" or a \"generate\" recipe"); continue; }
        static const char* kFileKeys[] = {"name", "file", "comment"};
        static const char* kGenKeys[] = {"name", "generate", "seconds", "frequency", "gain", "comment"};
        // A synth recipe checks its own keys.
        const bool isSynth = isGen && e["generate"] == "synth";
        // Delays the skip until the name is checked too, so an entry with an unknown key and a bad
        // name reports both.
        bool bad = false;
        for (auto it = e.begin(); it != e.end() && !isSynth; ++it) {
            bool known = false;
            if (isFile) for (const char* k : kFileKeys) known = known || it.key() == k;
            else for (const char* k : kGenKeys) known = known || it.key() == k;
            if (!known) {
                ReadContext::Scope s(ctx, it.key());
                ctx.Error("unknown clip key \"" + it.key() + "\"");
                bad = true;
            }
        }
        std::string name;
        {
            ReadContext::Scope s(ctx, "name");
            if (!e.contains("name") || !e["name"].is_string()) { ctx.Error("a clip needs a \"name\" text"); continue; }
            name = e["name"].get<std::string>();
            if (std::string why = AudioClips::CheckName(name); !why.empty()) { ctx.Error(why); continue; }
            if (!names.insert(name).second) { ctx.Error("clip \"" + name + "\" is listed twice"); continue; }
        }
        if (bad) continue;
        if (isFile) {
            ReadContext::Scope s(ctx, "file");
            if (!e["file"].is_string()) { ctx.Error("expected a file name, found " + codec::Describe(e["file"])); continue; }
            const std::string rel = e["file"].get<std::string>();
            if (std::string why = AudioClips::CheckName(rel); !why.empty()) {
                ctx.Error("file \"" + rel + "\" must be a relative path inside " + folder.string());
                continue;
            }
            std::string error;
            auto c = AudioClips::FromFile(name, folder / rel, error);
            if (!c) { ctx.Error(error); continue; }
            found.push_back(std::move(c));
        } else {
            // Without "frequency" or "gain" in the entry, the recipe keeps its default for that
            // value.
            ClipRecipe r;
            {
                ReadContext::Scope s(ctx, "generate");
                const json& g = e["generate"];
                if (g == "tone") r.wave = ClipRecipe::Wave::Tone;
                else if (g == "noise") r.wave = ClipRecipe::Wave::Noise;
                else if (!isSynth) { ctx.Error("\"generate\" is \"tone\" or \"noise\", or \"synth\" for a layered recipe"); continue; }
            }
            double seconds = 0;
            {
                ReadContext::Scope s(ctx, "seconds");
                if (!e.contains("seconds") || !e["seconds"].is_number() || !(e["seconds"].get<double>() > 0)) {
                    ctx.Error("a generated clip needs \"seconds\", a number above 0");
                    continue;
                }
                seconds = e["seconds"].get<double>();
            }
            if (isSynth) {
                if (auto patch = synth::Read(e, name, seconds, ctx)) found.push_back(AudioClips::Generate(name, seconds, std::move(patch)));
                continue;
            }
            if (e.contains("frequency")) {
                ReadContext::Scope s(ctx, "frequency");
                FieldCodec<float>::read(e["frequency"], r.frequency, ctx);
                if (!(r.frequency > 0)) { ctx.Error("a frequency is above 0 Hz"); continue; }
            }
            if (e.contains("gain")) {
                ReadContext::Scope s(ctx, "gain");
                FieldCodec<float>::read(e["gain"], r.gain, ctx);
                if (!(r.gain >= 0 && r.gain <= 1)) { ctx.Error("a gain is 0 to 1"); continue; }
            }
            found.push_back(AudioClips::Generate(name, seconds, r));
        }
    }
    // All or nothing: with one bad entry among ten, none of the ten is registered and the clips
    // held before stay as they were.
    if (!ctx.ok()) return ctx.errors;
    // The whole catalogue is made ready now (the game reads it behind its splash), so no
    // story sound waits for its samples the first time it plays.
    for (auto& c : found) {
        backend_->Prepare(c);
        RegisterClip(std::move(c));
    }
    return {};
}

// The next miss reads the new folder's catalogue. Clips already registered stay and still win over
// files of the same name there.
void Audio::SetAssetFolder(std::filesystem::path folder) {
    assetFolder_ = std::move(folder);
    catalogueRead_ = false;
    reported_.clear();
}

void Audio::SetMasterVolume(float v) {
    // Limits to 0 to 1: 1.5 becomes 1 and -0.2 becomes 0. NaN and both infinities give 0, so
    // positive infinity mutes rather than playing at full volume.
    masterVolume_ = std::isfinite(v) ? std::fmin(std::fmax(v, 0.0f), 1.0f) : 0.0f;
    for (auto& s : active_)
        if (s) s->SyncVolumes();
}

// Voices are stopped while the old backend still exists, since their ids mean nothing to the next
// one. They stay in their sources with id 0, so those sources still count as active. Null selects
// the silent backend.
void Audio::SetBackend(std::unique_ptr<AudioBackend> b) {
    for (auto& s : active_) {
        if (!s) continue;
        for (auto& v : s->voices_) {
            if (v.backendId) backend_->Stop(v.backendId);
            v.backendId = 0;
        }
    }
    backend_ = b ? std::move(b) : std::make_unique<SilentAudioBackend>();
    backend_->SetLog(&world().log());
}

void Audio::Track(AudioSource& source) {
    // A source listed twice would advance twice per frame and its sounds would end early.
    for (auto& s : active_)
        if (s.get() == &source) return;
    active_.emplace_back(&source);
}

size_t Audio::activeSourceCount() const {
    size_t n = 0;
    // Tests each entry because the list is pruned only at the input stage and can hold finished or
    // destroyed sources until then.
    for (const auto& s : active_) n += s && !s->voices_.empty() ? 1 : 0;
    return n;
}

void Audio::OnStage(Stage stage) {
    if (stage != Stage::Input) return;
    // Unscaled time, so sounds run out at their real length even while the game is slowed or
    // paused.
    const double dt = world().time().unscaledDeltaTime();
    // Walks by index, which stays valid if a Track call during Advance makes the list grow and
    // reallocate. Removal waits until the loop is over.
    for (size_t i = 0; i < active_.size(); ++i)
        if (AudioSource* s = active_[i].get()) s->Advance(dt);
    active_.erase(std::remove_if(active_.begin(), active_.end(),
                                 [](const Ref<AudioSource>& s) { return !s || s->voices_.empty(); }),
                  active_.end());
    backend_->Update();
}

}  // namespace engine
