#pragma once
// The headless runner: plays scenes without a window from a scenario file, printing every log
// line as "frame N LEVEL text". See the scenario format in runner.cpp.
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace darkhouse {

struct RunnerOptions {
    std::vector<std::string> traces;   // "scene", "time", "url", "sound"
    std::filesystem::path settingsFile;  // empty: the store lives in memory only
    std::filesystem::path defaultScenes; // used when the scenario names no "scenes" folder
    std::filesystem::path assets;        // the folder holding sounds/ (empty: "assets")
};

// Returns the exit code: 0 when the scenario ran to its end with every expectation met,
// 1 when an expectation or a step failed, 2 when the scenario file itself is malformed.
int RunScenario(const std::filesystem::path& scenario, const RunnerOptions& options, std::ostream& out);

}  // namespace darkhouse
