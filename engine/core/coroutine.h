#pragma once
// The one place that includes <coroutine>, so a shim can stand in on toolchains without it.
#include <coroutine>

namespace engine::co {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::co
