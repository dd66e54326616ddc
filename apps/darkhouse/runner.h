#pragma once
// The headless runner: plays scenes without a window from a scenario file, printing every log
// line as "frame N LEVEL text". The scenario format: scenario_format.h.
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine { class World; }

namespace darkhouse {

struct RunnerOptions {
    std::vector<std::string> traces;     // added to the scenario's own "traces" (TraceNames())
    std::filesystem::path settingsFile;  // empty: a private store, removed after the run
    std::filesystem::path defaultScenes; // used when the scenario names no "scenes" folder
    std::filesystem::path assets;        // the folder holding sounds/ (empty: "assets")
    bool keepGoing = false;              // report every failed check instead of stopping at the first
    engine::Vec2 screenSize{1280, 720};  // the screen the world lays its UI out on
    // Called after every frame the world steps (the window replay draws and captures here).
    std::function<void(engine::World&)> afterFrame;
};

// Returns the exit code: 0 when the scenario ran to its end with every expectation met,
// 1 when an expectation or a step failed or the settings could not be saved, 2 when the
// scenario file itself is malformed. The log and dumps go to `out`; errors and failures to
// `err`. A run that got to its steps ends `out` with "N passed, M failed", counting the checks
// (each expectation, and each until, walk and look step). A failed check stops the run unless
// keepGoing is set; a step that cannot run (a missing object, say) always does.
int RunScenario(const std::filesystem::path& scenario, const RunnerOptions& options, std::ostream& out, std::ostream& err);
// Both to `out`.
int RunScenario(const std::filesystem::path& scenario, const RunnerOptions& options, std::ostream& out);

}  // namespace darkhouse
