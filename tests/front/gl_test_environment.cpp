// The process environment of tests that open a GL context: SDL's offscreen video and dummy sound
// drivers unless the caller chose others, and no leak report at exit under AddressSanitizer,
// because Mesa's drivers keep allocations past their unloading that LeakSanitizer can no
// longer attribute (the engine's own code is leak-checked by every other test binary).
#include <gtest/gtest.h>

#include <cstdlib>

extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

class GlEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
};

const auto* kEnvironment = ::testing::AddGlobalTestEnvironment(new GlEnvironment);

}  // namespace
