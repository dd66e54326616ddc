/*
 * Lists the touch control types for the registry, adding the base TouchControl before the two
 * classes derived from it.
 */
#include "engine/input/input_types.h"

#include "engine/core/type_registry.h"
#include "engine/input/touch_joystick.h"
#include "engine/input/touch_look_area.h"

namespace engine {

void registerInputTypes(TypeRegistry& types) {
    types.add<TouchControl>("TouchControl");
    types.add<TouchJoystick>("TouchJoystick");
    types.add<TouchLookArea>("TouchLookArea");
}

}  // namespace engine
