/*
 * Looks up file sections and root objects by name; absent sections share one static null, so the
 * returned reference stays valid.
 */
#include "engine/core/scene.h"

#include "engine/core/game_object.h"

namespace engine {

const nlohmann::json& Scene::section(const std::string& key) const {
    static const nlohmann::json kNull;
    auto it = sections.find(key);
    return it == sections.end() ? kNull : *it;
}

GameObject* Scene::FindRoot(const std::string& name) const {
    for (const auto& r : roots_)
        if (r->name() == name) return r.get();
    return nullptr;
}

}  // namespace engine
