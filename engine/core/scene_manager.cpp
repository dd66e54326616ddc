/*
 * Keeps the set of loaded scenes and swaps them in and out of a world. The load calls read through
 * a SceneLoader, append the new scene to loaded_ and end in Finish, which unloads old scenes,
 * settles active_, makes the scene live and tells the services. A background request waits in
 * pending_ until CompletePending passes it to LoadScene in a later frame. active_ is a bare
 * pointer into loaded_, so UnloadScene clears it before freeing the scene it points to.
 */
#include "engine/core/scene_manager.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"

namespace engine {

namespace {
// Scene names are plain names: no folders, no way out of the scenes folder.
bool IsPlainName(const std::string& n) {
    if (n.empty() || n == "." || n == "..") return false;
    // The cast matters where char is signed: UTF-8 bytes above 0x7F would be negative there and
    // count as control characters.
    for (char c : n)
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}
}  // namespace

std::filesystem::path SceneManager::PathOf(const std::string& name) const { return folder_ / (name + ".json"); }

// Nothing is read or checked here, so a bad name shows up only in the operation's error(). The
// caller and the queue share the operation, which can still be polled after the queue drops it.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    op->name_ = name;
    op->mode_ = mode;
    op->requestFrame_ = world_.frameCount();
    pending_.push_back(op);
    return op;
}

void SceneManager::CompletePending() {
    if (pending_.empty()) return;
    const int frame = world_.frameCount();
    // Due requests leave pending_ before any load runs, since hooks run by a load may queue new
    // requests and so change pending_.
    std::vector<std::shared_ptr<AsyncOperation>> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // Strictly earlier: a request from frame 10 is passed over in frame 10, which lifts its
        // progress to 0.9, and runs in frame 11.
        if ((*it)->requestFrame_ < frame) {
            due.push_back(*it);
            it = pending_.erase(it);
        } else {
            ++(*it)->framesWaited_;
            ++it;
        }
    }
    for (auto& op : due) {
        LoadResult r = LoadScene(op->name_, op->mode_);
        if (!r.scene) {
            std::string all;
            for (const auto& e : r.errors) all += (all.empty() ? "" : "; ") + e;
            op->error_ = all;
        }
        // Set on failure too, so done alone does not mean the scene is there.
        op->done_ = true;
    }
}

LoadResult SceneManager::LoadScene(const std::string& name, LoadMode mode) {
    LoadResult r;
    if (!IsPlainName(name)) {
        r.errors.push_back("scene name \"" + name + "\" is not a plain name");
    } else {
        SceneLoader loader(world_, folder_);
        std::vector<std::string> errors;
        auto scene = loader.ReadFile(PathOf(name), errors);
        r.errors = std::move(errors);
        if (scene) {
            LoadResult read;
            // Moving the unique_ptr leaves the scene at the same address, so this pointer stays
            // good after the push.
            Scene* raw = scene.get();
            loaded_.push_back(std::move(scene));
            read.scene = raw;
            return Finish(std::move(read), mode);
        }
    }
    world_.log().Error("Scene \"" + name + "\" could not be loaded:");
    for (const auto& e : r.errors) world_.log().Error("  " + e);
    return r;
}

// Errors go back in the result only; unlike LoadScene, nothing is logged here on failure.
LoadResult SceneManager::LoadSceneFromJson(const nlohmann::json& doc, const std::string& file, LoadMode mode) {
    SceneLoader loader(world_, folder_);
    LoadResult r;
    auto scene = loader.Read(doc, file, r.errors);
    if (!scene) return r;
    r.scene = scene.get();
    loaded_.push_back(std::move(scene));
    return Finish(std::move(r), mode);
}

LoadResult SceneManager::LoadSceneFromText(const std::string& text, const std::string& file, LoadMode mode) {
    SceneLoader loader(world_, folder_);
    LoadResult r;
    auto scene = loader.ReadText(text, file, r.errors);
    if (!scene) return r;
    r.scene = scene.get();
    loaded_.push_back(std::move(scene));
    return Finish(std::move(r), mode);
}

// The new scene is already in loaded_ (last), not yet live.
LoadResult SceneManager::Finish(LoadResult read, LoadMode mode) {
    Scene* scene = read.scene;
    if (mode == LoadMode::Single) {
        // Collected first, because UnloadScene erases from loaded_.
        std::vector<Scene*> old;
        for (const auto& s : loaded_)
            if (s.get() != scene && !s->persistent_) old.push_back(s.get());
        for (Scene* s : old) UnloadScene(*s);
        // Set outright, as unloading the old scenes leaves active_ alone when it is the persistent
        // scene.
        active_ = scene;
    } else if (!active_ || active_->persistent_) {
        active_ = scene;
    }
    world_.log().Trace("scene", "load " + scene->name() + (mode == LoadMode::Additive ? " (additive)" : ""));
    world_.MakeLive(*scene);
    // By index: a hook may make a new service.
    for (size_t i = 0; i < world_.services_.size(); ++i) world_.services_[i].second->OnSceneLoaded(*scene);
    return read;
}

void SceneManager::UnloadScene(Scene& scene) {
    // Services hear of it first, while the scene's objects still exist.
    for (size_t i = 0; i < world_.services_.size(); ++i) world_.services_[i].second->OnSceneUnloading(scene);
    world_.log().Trace("scene", "unload " + scene.name());
    // The last root is read afresh on each pass, since destroying objects changes roots_.
    while (!scene.roots_.empty()) {
        GameObject* r = scene.roots_.back().get();
        world_.DestroyNow(*r);
        // Destroying an object that was already being destroyed leaves it in place.
        if (!scene.roots_.empty() && scene.roots_.back().get() == r) scene.roots_.pop_back();
    }
    scene.live_ = false;
    if (active_ == &scene) active_ = nullptr;
    // This frees the scene; the caller's reference is dead from here on.
    for (auto it = loaded_.begin(); it != loaded_.end(); ++it)
        if (it->get() == &scene) { loaded_.erase(it); break; }
    // Falls back to the oldest scene that is not persistent; with none, active_ stays null until
    // active() makes one.
    if (!active_)
        for (const auto& s : loaded_)
            if (!s->persistent_) { active_ = s.get(); break; }
}

void SceneManager::DestroyAll() {
    pending_.clear();
    // Hooks run by unloading may create scenes through active() or persistent(), so the sweep
    // repeats, at most 8 times.
    for (int guard = 0; guard < 8 && !loaded_.empty(); ++guard) {
        std::vector<Scene*> all;
        for (const auto& s : loaded_) all.push_back(s.get());
        for (Scene* s : all) UnloadScene(*s);
    }
    loaded_.clear();
}

// With the same scene added twice, the one loaded first is found.
Scene* SceneManager::Find(const std::string& name) const {
    for (const auto& s : loaded_)
        if (s->name() == name) return s.get();
    return nullptr;
}

Scene& SceneManager::active() {
    if (active_) return *active_;
    for (const auto& s : loaded_)
        if (!s->persistent_) return *(active_ = s.get());
    auto s = std::make_unique<Scene>(world_, "Untitled");
    // Marked live directly: an empty scene has no objects to wake, and OnSceneLoaded is not sent
    // for it.
    s->live_ = true;
    active_ = s.get();
    loaded_.push_back(std::move(s));
    return *active_;
}

Scene& SceneManager::persistent() {
    // Recognised by its flag, so a scene file of the same name is not mistaken for it.
    for (const auto& s : loaded_)
        if (s->persistent_) return *s;
    auto s = std::make_unique<Scene>(world_, "DontDestroyOnLoad");
    s->live_ = true;
    s->persistent_ = true;
    Scene* raw = s.get();
    loaded_.push_back(std::move(s));
    return *raw;
}

}  // namespace engine
