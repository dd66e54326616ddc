// The program's command line: help on request, errors on stderr with exit status 2.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/engine/core/core_test_support.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int code;
    std::string out, err;
};

// Runs the built program through the shell and returns its exit status and both output streams.
// The streams go to files in a temporary folder, which are read into the result before dir is
// destroyed on return.
Outcome Program(const std::string& args) {
    coretest::TempDir dir;
    const fs::path out = dir.path() / "out", err = dir.path() / "err";
    // The args go in unquoted so that the shell splits them into words; a path with spaces inside
    // args would be split too.
    const std::string cmd =
        std::string("'") + DARKHOUSE_PROGRAM + "' " + args + " >'" + out.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(cmd.c_str());
    // A program ended by a signal gives -1, which matches none of the expected codes.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, coretest::ReadAll(out), coretest::ReadAll(err)};
}

}  // namespace

TEST(CommandLine, HelpAfterACommandPrintsTheUsageAndSucceeds) {
    // This test never creates x.json, so help has to win before the scenario file is read.
    for (const char* args : {"--help", "run --help", "check --help", "run x.json -h"}) {
        SCOPED_TRACE(args);
        Outcome o = Program(args);
        EXPECT_EQ(o.code, 0);
        EXPECT_NE(o.out.find("usage: darkhouse"), std::string::npos) << o.out;
        EXPECT_EQ(o.err, "");
    }
}

TEST(CommandLine, BadOptionsAreErrorsOnStderr) {
    const std::string scenario =
        (fs::path(DARKHOUSE_SOURCE_DIR) / "tests/fixtures/sample/handover.scenario.json").string();
    struct Case {
        std::string args;
        const char* error;
    };
    // The row with scene,bogus shows that the value is split at commas: the error names only the
    // bad part.
    const Case cases[] = {
        {"run " + scenario + " --trace bogus", "unknown trace \"bogus\""},
        {"run " + scenario + " --trace scene,bogus", "unknown trace \"bogus\""},
        {"run " + scenario + " --trace", "--trace needs a value"},
        {"run " + scenario + " --settings", "--settings needs a value"},
        {"run " + scenario + " --fast", "unknown option --fast"},
        {"run", "run needs a scenario file"},
        {"check a b", "check takes one file or folder"},
        {"fly", "unknown command fly"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        Outcome o = Program(c.args);
        EXPECT_EQ(o.code, 2);
        EXPECT_NE(o.err.find(c.error), std::string::npos) << o.err;
        // An empty stdout shows that the command was refused before any log line was written.
        EXPECT_EQ(o.out, "");
    }
    // A malformed scenario's errors go to stderr too; the log stays on stdout.
    coretest::TempDir dir;
    const fs::path bad = dir.Write("bad.json", R"({"start": "First", "steps": [{"frames": "x"}]})");
    Outcome o = Program("run " + bad.string());
    EXPECT_EQ(o.code, 2);
    EXPECT_NE(o.err.find("bad.json: /steps/0/frames: expected a count"), std::string::npos) << o.err;
    EXPECT_EQ(o.out, "");
    // The path lies in an existing temporary folder but was never created itself.
    o = Program("check " + (dir.path() / "nothing").string());
    EXPECT_EQ(o.code, 2);
    EXPECT_NE(o.err.find("no such file or folder"), std::string::npos) << o.err;
}
