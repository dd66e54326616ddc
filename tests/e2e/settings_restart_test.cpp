// Settings kept across a restart of the program: two runs of the headless runner share one
// settings file.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "apps/darkhouse/runner.h"
#include "tests/engine/core/core_test_support.h"

namespace fs = std::filesystem;

namespace {

int RunWith(const fs::path& scenario, const fs::path& settings, std::string& out) {
    darkhouse::RunnerOptions opt;
    opt.traces = {"scene", "sound"};
    opt.settingsFile = settings;
    opt.defaultScenes = fs::path(DARKHOUSE_SOURCE_DIR) / "scenes";
    opt.assets = fs::path(DARKHOUSE_SOURCE_DIR) / "assets";
    std::ostringstream s;
    const int code = darkhouse::RunScenario(scenario, opt, s);
    out = s.str();
    return code;
}

TEST(SettingsRestart, VolumeSetInOneRunIsShownAndPlayedInTheNext) {
    const fs::path dir = fs::path(DARKHOUSE_SOURCE_DIR) / "tests" / "fixtures" / "menus" / "restart";
    coretest::TempDir tmp;
    const fs::path settings = tmp.path() / "settings.json";
    std::string out;
    ASSERT_EQ(RunWith(dir / "set_volume.json", settings, out), 0) << out;
    ASSERT_TRUE(fs::exists(settings));
    const std::string saved = coretest::ReadAll(settings);
    EXPECT_NE(saved.find("\"Volume\""), std::string::npos) << saved;
    EXPECT_EQ(RunWith(dir / "after_restart.json", settings, out), 0) << out;
    // Without the first run's file the second run finds no stored volume.
    EXPECT_NE(RunWith(dir / "after_restart.json", tmp.path() / "other.json", out), 0) << out;
}

}  // namespace
