// The process environment of tests that open a GL context: SDL's offscreen video and dummy sound
// drivers unless the caller chose others, the process's temporary files removed at the end, and
// no leak report at exit under AddressSanitizer,
// because Mesa's drivers keep allocations past their unloading that LeakSanitizer can no
// longer attribute (the engine's own code is leak-checked by every other test binary).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

class GlEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    // The screenshots and recordings of this process go, unless DARKHOUSE_KEEP_SHOTS is set
    // (to look at them).
    void TearDown() override {
        if (std::getenv("DARKHOUSE_KEEP_SHOTS")) return;
        std::error_code ec;
        std::filesystem::remove_all(std::filesystem::temp_directory_path() / ("dh_front_" + std::to_string(::getpid())), ec);
    }
};

const auto* kEnvironment = ::testing::AddGlobalTestEnvironment(new GlEnvironment);

}  // namespace
