#pragma once
namespace engine { class TypeRegistry; }
namespace game {
// Camera and cutscenes: the first-person look, focus shots, cutscene playback and skipping.
void registerGameCameraTypes(engine::TypeRegistry& types);
}  // namespace game
