#pragma once
namespace engine {
class TypeRegistry;
// Registers "AudioSource" and "AudioListener".
void registerAudioTypes(TypeRegistry& types);
}  // namespace engine
