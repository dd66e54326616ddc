/*
 * Registers the sound ids, the clip-pair record and the audio and light component types, adding
 * the audio catalogue check right after the type it inspects.
 */
#include "game/sound_light/sound_light_types.h"

#include "engine/core/type_registry.h"
#include "game/sound_light/audio_manager.h"
#include "game/sound_light/light_emission.h"
#include "game/sound_light/light_manager.h"

namespace game {

void registerSoundLightTypes(engine::TypeRegistry& types) {
    registerSoundIds(types);
    types.record<SoundIDClipPair>("SoundIDClipPair");
    types.add<AudioManager>("AudioManager");
    registerAudioCatalogueCheck(types);
    types.add<LightManager>("LightManager");
    types.add<LightEmission>("LightEmission");
}

}  // namespace game
