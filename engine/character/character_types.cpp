/*
 * Gives the type registry the name under which scene data refers to the first-person controller.
 */
#include "engine/character/character_types.h"

#include "engine/character/first_person_controller.h"
#include "engine/core/type_registry.h"

namespace engine {

void registerCharacterTypes(TypeRegistry& types) { types.add<FirstPersonController>("FirstPersonController"); }

}  // namespace engine
