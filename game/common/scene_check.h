#pragma once
// Scene checks per component type: the checker hands each check every T (subclasses included)
// of a scene that was read but is not live, with the report prefix "file: object/path" of the
// object holding it. A check appends one line per fault, starting with that prefix. A check
// that needs the rest of the scene (a manager elsewhere in it) takes the scene as well:
//   check(const T&, where, errors)   or   check(const T&, const Scene&, where, errors)
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"

namespace game {

template <class T, class Check>
void AddSceneCheck(engine::TypeRegistry& types, Check check) {
    types.addSceneCheck([check = std::move(check)](const engine::Scene& scene, std::vector<std::string>& errors) {
        std::vector<const engine::GameObject*> stack;
        for (auto it = scene.roots().rbegin(); it != scene.roots().rend(); ++it) stack.push_back(it->get());
        while (!stack.empty()) {
            const engine::GameObject* go = stack.back();
            stack.pop_back();
            const std::vector<T*> found = go->GetComponents<T>();
            if (!found.empty()) {
                const std::string where = scene.file + ": " + go->path();
                for (const T* c : found) {
                    if constexpr (std::is_invocable_v<const Check&, const T&, const engine::Scene&, const std::string&,
                                                      std::vector<std::string>&>)
                        check(*c, scene, where, errors);
                    else
                        check(*c, where, errors);
                }
            }
            const auto& children = go->children();
            for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(it->get());
        }
    });
}

}  // namespace game
