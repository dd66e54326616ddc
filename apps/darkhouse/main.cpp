// darkhouse: the game and its tools in one program.
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "apps/darkhouse/boot.h"
#include "apps/darkhouse/checker.h"
#include "apps/darkhouse/play.h"
#include "apps/darkhouse/runner.h"
#include "engine/core/strings.h"

namespace {

// Shown by --help on standard output and after every usage error on standard error. It is written
// by hand, so a change to the options parsed below or in ParsePlayArgs has to be made here too.
const char* kUsage =
    "usage: darkhouse <command> [options]\n"
    "commands:\n"
    "  run SCENARIO.json [--trace scene,time,url,sound] [--settings FILE]\n"
    "                       play a scenario headless, printing the log\n"
    "  check [FOLDER]       check every scene file of a folder (default: the game's scenes)\n"
    "  play [SCENE] [--settings FILE] [--record FILE] [--screenshot FILE --frames N]\n"
    "       [--size WxH] [--fullscreen] [--seed N] [--trace scene,time,url,sound]\n"
    "                       play in a window; SCENE is a scene name or a scene file\n"
    "  --help               this text\n";

// Returns 2, so a caller can report a bad command line and end with that exit code in one
// statement.
int Usage(const std::string& why) {
    std::cerr << "darkhouse: " << why << "\n" << kUsage;
    return 2;
}

// Defaults go in first so that the parser can overwrite them, as --settings does. args still
// begins with the command word, which is dropped before parsing.
int PlayCommand(const std::vector<std::string>& args) {
    darkhouse::PlayOptions opt;
    opt.scenes = darkhouse::GameScenes();
    opt.assets = darkhouse::GameAssets();
    opt.settingsFile = darkhouse::DefaultSettingsFile();
    if (std::string e = darkhouse::ParsePlayArgs(std::vector<std::string>(args.begin() + 1, args.end()), opt); !e.empty())
        return Usage("play: " + e);
    return darkhouse::Play(opt, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage("no command given");
    const std::string cmd = args[0];
    if (cmd == "--help" || cmd == "-h" || cmd == "help") {
        std::cout << kUsage;
        return 0;
    }
    if (cmd == "run") {
        // Unlike play, run does not fill in the default settings file; settingsFile changes only
        // when --settings is given.
        darkhouse::RunnerOptions opt;
        opt.defaultScenes = darkhouse::GameScenes();
        opt.assets = darkhouse::GameAssets();
        std::string scenario;
        for (size_t i = 1; i < args.size(); ++i) {
            // An option in last place has no value, fails this test and ends up reported as
            // unknown by the dash check further down.
            if (args[i] == "--trace" && i + 1 < args.size()) {
                // Empty pieces are dropped, so a stray comma adds no channel. Repeated --trace
                // options add up.
                for (auto& t : engine::Split(args[++i], ','))
                    if (!t.empty()) opt.traces.push_back(t);
            } else if (args[i] == "--settings" && i + 1 < args.size()) {
                opt.settingsFile = args[++i];
            } else if (!args[i].empty() && args[i][0] == '-') {
                return Usage("unknown option " + args[i]);
            } else if (scenario.empty()) {
                scenario = args[i];
            } else {
                return Usage("one scenario at a time");
            }
        }
        if (scenario.empty()) return Usage("run needs a scenario file");
        return darkhouse::RunScenario(scenario, opt, std::cout);
    }
    if (cmd == "check") {
        if (args.size() > 2) return Usage("check takes one folder");
        // The checker's result becomes the exit code: 0 without errors, 1 with errors, 2 when the
        // path is not a folder.
        return darkhouse::CheckScenes(args.size() == 2 ? std::filesystem::path(args[1]) : darkhouse::GameScenes(), std::cout);
    }
    if (cmd == "play") return PlayCommand(args);
    return Usage("unknown command " + cmd);
}
