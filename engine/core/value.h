#pragma once
// A fixed argument for an operation called from scene wiring, the runner or code.
#include <string>
#include <variant>

#include "engine/core/object.h"

namespace engine {

// none, bool, int (also enums), float, text, or an object / component.
using Value = std::variant<std::monostate, bool, int, float, std::string, Ref<Object>>;

enum class ArgKind { None, Bool, Int, Float, Text, Object, Enum };

const char* ArgKindName(ArgKind k);

}  // namespace engine
