#pragma once
namespace engine { class TypeRegistry; }
namespace game {
// Sound and light: the sound vocabulary, the audio manager and its catalogue check.
void registerSoundLightTypes(engine::TypeRegistry& types);
}  // namespace game
