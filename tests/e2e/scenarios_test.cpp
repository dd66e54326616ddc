// Every scenario (tests/fixtures/**/NAME.scenario.json, and the game's playthroughs in
// tests/playthroughs/) played by the headless runner must run to its end with every expectation
// met, with no --trace given: a scenario names the traces it relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "apps/darkhouse/runner.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> Scenarios() {
    std::vector<fs::path> out;
    for (const char* folder : {"fixtures", "playthroughs"}) {
        const fs::path root = fs::path(DARKHOUSE_SOURCE_DIR) / "tests" / folder;
        if (!fs::is_directory(root)) continue;
        for (const auto& e : fs::recursive_directory_iterator(root)) {
            const std::string name = e.path().filename().string();
            if (e.is_regular_file() && name.size() > 14 && name.substr(name.size() - 14) == ".scenario.json")
                out.push_back(e.path());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

class Scenario : public ::testing::TestWithParam<fs::path> {};

TEST_P(Scenario, RunsToItsEnd) {
    darkhouse::RunnerOptions opt;
    opt.defaultScenes = fs::path(DARKHOUSE_SOURCE_DIR) / "scenes";
    opt.assets = fs::path(DARKHOUSE_SOURCE_DIR) / "assets";
    std::ostringstream out;
    const int code = darkhouse::RunScenario(GetParam(), opt, out);
    EXPECT_EQ(code, 0) << out.str();
}

std::string NameOf(const ::testing::TestParamInfo<fs::path>& info) {
    const fs::path root = fs::path(DARKHOUSE_SOURCE_DIR) / "tests";
    std::string n = fs::relative(info.param, root).string();
    n = n.substr(0, n.size() - 14);
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Scenario, ::testing::ValuesIn(Scenarios()), NameOf);

}  // namespace
