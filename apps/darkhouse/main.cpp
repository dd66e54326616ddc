// darkhouse: the game and its tools in one program.
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "apps/darkhouse/boot.h"
#include "apps/darkhouse/checker.h"
#include "apps/darkhouse/play.h"
#include "apps/darkhouse/runner.h"
#include "apps/darkhouse/scenario_format.h"
#include "engine/core/strings.h"

namespace {

// One text serves every command: help requests print it to stdout and end with 0, while Usage puts
// it on stderr under the reason for a refusal.
const char* kUsage =
    "usage: darkhouse <command> [options]\n"
    "commands:\n"
    "  run SCENARIO.json [--trace NAMES] [--settings FILE] [--keep-going]\n"
    "                       play a scenario headless, printing the log; --trace adds log\n"
    "                       channels to the scenario's own (comma-separated: scene, time,\n"
    "                       url, sound, nav); --settings keeps the settings in FILE instead\n"
    "                       of a private store removed after the run; --keep-going reports\n"
    "                       every failed check instead of stopping at the first; the last\n"
    "                       line says \"N passed, M failed\" (run --help: the format)\n"
    "  check [PATH] [--levels]\n"
    "                       check a scene file, or every scene file under a folder\n"
    "                       (default: the game's scenes); --levels also proves each level\n"
    "                       of a gameplay scene (an ActivityManager with activities, and\n"
    "                       the environment scene beside it) completable: keys to be had\n"
    "                       before their locks, volumes and props armed by something the\n"
    "                       player reaches, props within reach of the walkable area\n"
    "  play [SCENE] [--settings FILE] [--record FILE] [--screenshot FILE --frames N]\n"
    "       [--size WxH] [--fullscreen] [--seed N] [--trace NAMES]\n"
    "                       play in a window; SCENE is a scene name or a scene file; the\n"
    "                       settings default to the player's file (see README)\n"
    "  play --scenario SCENARIO.json [--screenshot-at N,N...] [--screenshot-every N]\n"
    "       [--screenshot-prefix PATH] [--frame-times FILE] [--unpaced] [--keep-going]\n"
    "                       watch a runner scenario in the window, stepped as run steps it;\n"
    "                       screenshots at those frames (PATH-NNNNNN.png), draw times per\n"
    "                       frame to FILE (CSV); --unpaced draws as fast as it can\n"
    "  --help               this text (also after a command)\n";

// Gives back exit status 2 so that a caller can refuse bad arguments in one statement, `return
// Usage(...)`. The status stays apart from the 3 that main returns for an exception.
int Usage(const std::string& why) {
    std::cerr << "darkhouse: " << why << "\n" << kUsage;
    return 2;
}

// Parses `run`'s arguments from left to right and stops at the first bad one, so nothing is played
// unless the whole line is accepted. args[0] is the command word itself, hence the loop from 1.
// Past parsing, the exit status is whatever RunScenario returns.
int Run(const std::vector<std::string>& args) {
    darkhouse::RunnerOptions opt;
    opt.defaultScenes = darkhouse::GameScenes();
    opt.assets = darkhouse::GameAssets();
    std::string scenario;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Must be tested before each `args[++i]` below: an option that stands last on the line has
        // no element after it to read.
        const bool hasValue = i + 1 < args.size();
        if (a == "--help" || a == "-h") {
            std::cout << kUsage << "\n" << darkhouse::ScenarioHelp();
            return 0;
        }
        if (a == "--trace") {
            if (!hasValue) return Usage("--trace needs a value: trace names, comma-separated");
            for (auto& t : engine::Split(args[++i], ',')) {
                // Empty pieces are passed over, so "scene,,time" names two channels and a trailing
                // comma does no harm.
                if (t.empty()) continue;
                // Names are checked here, before the run starts, so a misspelt channel is refused
                // with the list of valid ones instead of leaving a log without its lines.
                if (!darkhouse::IsTraceName(t)) {
                    std::string names;
                    for (const auto& n : darkhouse::TraceNames()) names += (names.empty() ? "" : ", ") + n;
                    return Usage("unknown trace \"" + t + "\" (one of " + names + ")");
                }
                // Appends, so several --trace options add up instead of the last one winning.
                opt.traces.push_back(t);
            }
        } else if (a == "--keep-going") {
            opt.keepGoing = true;
        } else if (a == "--settings") {
            // An empty path counts as a missing value. For --trace an empty value is let through
            // and merely adds no names.
            if (!hasValue || args[i + 1].empty()) return Usage("--settings needs a value: the settings file");
            opt.settingsFile = args[++i];
        } else if (!a.empty() && a[0] == '-') {
            // Anything that starts with a dash and was not matched above lands here, a lone "-"
            // included, so it can't be taken for the scenario's file name.
            return Usage("unknown option " + a);
        } else if (scenario.empty()) {
            scenario = a;
        } else {
            return Usage("one scenario at a time");
        }
    }
    if (scenario.empty()) return Usage("run needs a scenario file");
    return darkhouse::RunScenario(scenario, opt, std::cout, std::cerr);
}

// Collects the paths first and counts them only after the loop, so a later --help or unknown
// option is answered before a surplus path: `check a b --help` prints the help.
int Check(const std::vector<std::string>& args) {
    std::vector<std::string> paths;
    darkhouse::CheckOptions opt;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (args[i] == "--levels") {
            opt.levels = true;
            continue;
        }
        if (!args[i].empty() && args[i][0] == '-') return Usage("unknown option " + args[i]);
        paths.push_back(args[i]);
    }
    if (paths.size() > 1) return Usage("check takes one file or folder");
    // With no path given, the game's own scenes folder is checked.
    return darkhouse::CheckScenes(paths.empty() ? darkhouse::GameScenes() : std::filesystem::path(paths[0]), std::cout, std::cerr, opt);
}

// Fills in the game's default folders and settings file before parsing, so that ParsePlayArgs only
// has to overwrite what the command line names.
int PlayCommand(const std::vector<std::string>& args) {
    darkhouse::PlayOptions opt;
    opt.scenes = darkhouse::GameScenes();
    opt.assets = darkhouse::GameAssets();
    opt.settingsFile = darkhouse::DefaultSettingsFile();
    // Help is looked for over the whole line before any parsing, so it wins even beside a bad
    // option or in the place of a value: `play --size --help` prints the usage.
    for (size_t i = 1; i < args.size(); ++i)
        if (args[i] == "--help" || args[i] == "-h") {
            std::cout << kUsage;
            return 0;
        }
    // Drops the command word, since ParsePlayArgs starts at index 0. An empty string from it means
    // the arguments were accepted.
    if (std::string e = darkhouse::ParsePlayArgs(std::vector<std::string>(args.begin() + 1, args.end()), opt); !e.empty())
        return Usage("play: " + e);
    // A named scenario selects the replay. ParsePlayArgs has by then refused the options that only
    // suit live play.
    if (!opt.scenario.empty()) return darkhouse::PlayScenario(opt, std::cout, std::cerr);
    return darkhouse::Play(opt, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    // Skips argv[0], the program's name, so args[0] is the command.
    std::vector<std::string> args(argv + 1, argv + argc);
    // Has to come before args[0] is read below, which needs at least one element.
    if (args.empty()) return Usage("no command given");
    const std::string cmd = args[0];
    // Nothing is meant to throw this far; should anything, it is reported, not a crash.
    try {
        if (cmd == "--help" || cmd == "-h" || cmd == "help") {
            std::cout << kUsage;
            return 0;
        }
        if (cmd == "run") return Run(args);
        if (cmd == "check") return Check(args);
        if (cmd == "play") return PlayCommand(args);
        return Usage("unknown command " + cmd);
    } catch (const std::exception& e) {
        // The message goes to stderr and the status is 3, so a script can tell an internal error
        // from a usage error (2).
        std::cerr << "darkhouse: internal error: " << e.what() << "\n";
        return 3;
    }
}
