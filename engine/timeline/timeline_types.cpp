/*
 * Makes the timeline data types, the director's enumerations and the director component known to
 * the type registry in one call.
 */
#include "engine/timeline/timeline_types.h"

#include "engine/core/type_registry.h"
#include "engine/timeline/playable_director.h"
#include "engine/timeline/timeline_asset.h"

namespace engine {

void registerTimelineTypes(TypeRegistry& types) {
    registerTimelineAssetTypes(types);
    // As with the asset enumerations, these strings are the names data uses for the values, so
    // they must stay stable even if an enumerator is renamed in code.
    types.enumeration<DirectorWrapMode>("DirectorWrapMode", {{"None", int(DirectorWrapMode::None)},
                                                             {"Hold", int(DirectorWrapMode::Hold)},
                                                             {"Loop", int(DirectorWrapMode::Loop)}});
    types.enumeration<DirectorUpdateMode>("DirectorUpdateMode",
                                          {{"GameTime", int(DirectorUpdateMode::GameTime)},
                                           {"UnscaledGameTime", int(DirectorUpdateMode::UnscaledGameTime)},
                                           {"Manual", int(DirectorUpdateMode::Manual)}});
    types.enumeration<PlayState>("PlayState", {{"Stopped", int(PlayState::Stopped)},
                                               {"Playing", int(PlayState::Playing)},
                                               {"Paused", int(PlayState::Paused)}});
    // The component comes last, when the records and enumerations registered above are already in
    // place.
    types.add<PlayableDirector>("PlayableDirector");
}

}  // namespace engine
