#pragma once
// A fixed argument for an operation called from scene wiring, the runner or code.
#include <string>
#include <variant>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

// none, bool, int (also enums), float, text, an object / component, a colour, or a list of
// integers.
using Value = std::variant<std::monostate, bool, int, float, std::string, Ref<Object>, Color, std::vector<int>>;

// The parameter of an operation. Args: several parameters (OpInfo::params), each one of the
// other kinds, called with one value for each.
enum class ArgKind { None, Bool, Int, Float, Text, Object, Enum, Color, IntList, Args };

const char* ArgKindName(ArgKind k);

}  // namespace engine
