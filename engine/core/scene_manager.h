#pragma once
// Loads named scenes from a folder: in the background (done at the earliest at the end of the
// next frame) or at once, replacing every loaded scene or adding one.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class World;
class Scene;

enum class LoadMode { Single, Additive };

class AsyncOperation {
public:
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0f : 0.9f * float(framesWaited_ > 0); }
    // Set when the load failed; the loaded scenes are then left as they were.
    const std::string& error() const { return error_; }
    const std::string& sceneName() const { return name_; }
    LoadMode mode() const { return mode_; }

private:
    friend class SceneManager;
    std::string name_;
    LoadMode mode_ = LoadMode::Single;
    int requestFrame_ = 0;
    int framesWaited_ = 0;
    bool done_ = false;
    std::string error_;
};

struct LoadResult {
    Scene* scene = nullptr;  // null on failure
    std::vector<std::string> errors;
    explicit operator bool() const { return scene != nullptr; }
};

class SceneManager {
public:
    explicit SceneManager(World& world) : world_(world) {}

    void SetFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path PathOf(const std::string& sceneName) const;

    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadMode mode = LoadMode::Single);
    // Loads now; the new scene's objects are live when this returns.
    LoadResult LoadScene(const std::string& name, LoadMode mode = LoadMode::Single);
    // Loads a scene document (tests, tools); `file` names it in errors.
    LoadResult LoadSceneFromJson(const nlohmann::json& doc, const std::string& file, LoadMode mode = LoadMode::Single);
    LoadResult LoadSceneFromText(const std::string& text, const std::string& file, LoadMode mode = LoadMode::Single);
    // Tears a scene down: every object is destroyed (OnDisable, OnDestroy).
    void UnloadScene(Scene& scene);

    // Loaded scenes in load order (the scene of objects kept across loads included, if any).
    const std::vector<std::unique_ptr<Scene>>& loaded() const { return loaded_; }
    Scene* Find(const std::string& name) const;
    // Where objects made at run time go: the first loaded scene, made on demand.
    Scene& active();
    void SetActive(Scene& scene) { active_ = &scene; }
    // The scene of objects kept alive across loads, made on demand.
    Scene& persistent();
    bool loading() const { return !pending_.empty(); }

private:
    friend class World;
    void CompletePending();  // frame stage 11
    LoadResult Finish(LoadResult read, LoadMode mode);
    void DestroyAll();

    World& world_;
    std::filesystem::path folder_ = "scenes";
    std::vector<std::unique_ptr<Scene>> loaded_;
    std::vector<std::shared_ptr<AsyncOperation>> pending_;
    Scene* active_ = nullptr;
};

}  // namespace engine
