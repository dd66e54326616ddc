// The settings store: typed keys, atomic saves, damaged files kept aside.
#include "core_test_support.h"

#include <climits>
#include <cstdlib>
#include <limits>
#include <optional>

namespace coretest {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Checks a store of int, float and string keys: set and read in memory, saved to JSON, opened
// again, and opened on files that are damaged or cannot be read. Some tests drive the store alone
// with their own Log; others go through a World, which saves changes at the end of a frame. On
// disk a key maps to an object whose single member names the type, such as {"Activity": {"int":
// 1}}.
TEST(SettingsStore, KeysAreTyped) {
    SettingsStore s;
    s.SetInt("Activity", 3);
    s.SetFloat("Volume", 0.5f);
    s.SetString("Name", "x");
    // The expected results of reading one key as int, float and string. The reads pass -1 and
    // "def" as defaults, so those values in a row mean the key is missing or has another type.
    struct Case { const char* key; int i; float f; const char* t; };
    const Case cases[] = {
        {"Activity", 3, -1, "def"},    // an int read as a float gives the default
        {"Volume", -1, 0.5f, "def"},
        {"Name", -1, -1, "x"},
        {"Missing", -1, -1, "def"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(s.GetInt(c.key, -1), c.i);
        EXPECT_EQ(s.GetFloat(c.key, -1), c.f);
        EXPECT_EQ(s.GetString(c.key, "def"), c.t);
    }
    EXPECT_EQ(s.GetInt("Missing"), 0);
    EXPECT_TRUE(s.HasKey("Activity"));
    // Deleting must bring the caller's default back, shown by 7, which differs from the stored 3.
    s.DeleteKey("Activity");
    EXPECT_FALSE(s.HasKey("Activity"));
    EXPECT_EQ(s.GetInt("Activity", 7), 7);
    s.SetFloat("Name", 2);  // a key takes the type of its last write
    EXPECT_EQ(s.GetString("Name", "def"), "def");
    EXPECT_EQ(s.GetFloat("Name"), 2.0f);
}

TEST(SettingsStore, SaveWritesAtomicallyAndOpenReadsItBack) {
    TempDir dir;
    const fs::path file = dir.path() / "data" / "settings.json";  // the folder is made on demand
    Log log;
    {
        SettingsStore s;
        s.Open(file, log);
        // A file that does not exist yet gives an empty store and no log line; the empty log at
        // the end of the test covers this too.
        EXPECT_TRUE(s.values().empty());
        s.SetInt("UnlockLevel", 4);
        s.SetFloat("Senstivity", 0.3f);
        s.SetString("Who", "a \"quoted\" name");
        EXPECT_TRUE(s.dirty());
        EXPECT_TRUE(s.Save(&log));
        EXPECT_FALSE(s.dirty());
    }
    EXPECT_TRUE(fs::exists(file));
    EXPECT_FALSE(fs::exists(fs::path(file.string() + ".tmp")));
    // A fresh store, so the values below can only have come from the file.
    SettingsStore back;
    back.Open(file, log);
    EXPECT_EQ(back.GetInt("UnlockLevel"), 4);
    // Compared exactly on purpose: 0.3f has no exact decimal form as short as 0.3, and the text in
    // the file must still lead back to the same float.
    EXPECT_EQ(back.GetFloat("Senstivity"), 0.3f);
    EXPECT_EQ(back.GetString("Who"), "a \"quoted\" name");
    EXPECT_FALSE(back.dirty());
    EXPECT_TRUE(log.entries().empty());
}

TEST(SettingsStore, AnInvalidTextDoesNotThrowOutOfSave) {
    TempDir dir;
    Log log;
    SettingsStore s;
    s.Open(dir.path() / "settings.json", log);
    // The lone byte 0xE9 opens a multi-byte sequence that never follows. By default nlohmann::json
    // throws when it writes out such a string, so Save has to deal with it.
    s.SetString("Name", "caf\xe9");  // Latin-1, not UTF-8
    s.SetInt("Activity", 1);
    // Starts false, so a throw before the assignment also fails the next check.
    bool saved = false;
    EXPECT_NO_THROW(saved = s.Save(&log));
    EXPECT_TRUE(saved);
    SettingsStore back;
    back.Open(dir.path() / "settings.json", log);
    EXPECT_EQ(back.GetInt("Activity"), 1);
    // Only the key's presence is checked, since the bad byte need not come back as it was.
    EXPECT_TRUE(back.HasKey("Name"));
}

TEST(SettingsStore, TheWorldSavesChangesAtTheEndOfTheFrame) {
    TempDir dir;
    const fs::path file = dir.path() / "settings.json";
    TypeRegistry types;
    World world(types);
    world.settings().Open(file, world.log());
    world.settings().SetInt("Activity", 2);
    // Setting a value does not touch the disk; the write waits for the end of the Step below.
    EXPECT_FALSE(fs::exists(file));
    world.Step(1.0f / 60);
    EXPECT_TRUE(fs::exists(file));
    SettingsStore back;
    back.Open(file, world.log());
    EXPECT_EQ(back.GetInt("Activity"), 2);
}

TEST(SettingsStore, ADamagedFileIsSetAsideOnceAndItsSoundKeysAreKept) {
    // bytes is the file as found, kept the store's JSON after opening it, and says a part of the
    // warning.
    struct Case { const char* bytes; const char* kept; const char* says; };
    // A fault in one key drops that key and keeps its sound neighbours; a fault in the whole text
    // leaves the store empty. 4294967297 is 2^32 + 1 and would turn into 1 if cut to 32 bits, and
    // 1e39 is above the largest float, about 3.4e38. A repeated key needs its own check, because
    // nlohmann's plain parse silently accepts it.
    const Case cases[] = {
        {"not json {", "{}", "is not valid JSON"},
        {"", "{}", "is not valid JSON"},
        {"[1, 2, 3]", "{}", "is not an object of keys"},
        {R"({"Activity": 5})", "{}", "dropped: \"Activity\""},
        {R"({"Activity": {"int": "five"}})", "{}", "dropped: \"Activity\""},
        {R"({"Activity": {"int": 1}, "Volume": {"double": 0.5}})", R"({"Activity":{"int":1}})", "dropped: \"Volume\""},
        {R"({"UnlockLevel": {"int": 4294967297}, "Activity": {"int": 2}})", R"({"Activity":{"int":2}})",
         "dropped: \"UnlockLevel\""},
        {R"({"Volume": {"float": 1e39}, "Senstivity": {"float": 2}})", R"({"Senstivity":{"float":2.0}})",
         "dropped: \"Volume\""},
        {R"({"a": {"int": 1}, "a": {"int": 2}})", "{}", "written twice"},
        {R"({"a": [[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]})", "{}", "nested deeper"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        TempDir dir;
        const fs::path file = dir.Write("settings.json", c.bytes);
        Log log;
        SettingsStore s;
        s.Open(file, log);
        // Compared as parsed JSON, so spacing and key order do not matter.
        EXPECT_EQ(s.ToJson(), nlohmann::json::parse(c.kept));
        const fs::path aside = dir.path() / "settings.json.damaged";
        ASSERT_TRUE(fs::exists(aside));
        // The copy has the original bytes, including the keys that were dropped.
        EXPECT_EQ(ReadAll(aside), c.bytes);
        // One warning per file, which has to name the file, the reason and the copy.
        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_EQ(log.entries()[0].level, "warning");
        EXPECT_THAT(log.entries()[0].text, HasSubstr(file.string()));
        EXPECT_THAT(log.entries()[0].text, HasSubstr(c.says));
        EXPECT_THAT(log.entries()[0].text, HasSubstr(aside.string()));
        // The first save writes the sound keys in place of the damaged file, so the next start
        // finds it sound and sets nothing aside again.
        EXPECT_TRUE(s.Save(&log));
        SettingsStore back;
        // A separate log, so the warning from the first open is not counted against the second.
        Log quiet;
        back.Open(file, quiet);
        EXPECT_EQ(back.ToJson(), nlohmann::json::parse(c.kept));
        EXPECT_TRUE(quiet.entries().empty());
        EXPECT_FALSE(fs::exists(dir.path() / "settings.json.damaged.1"));
    }
}

TEST(SettingsStore, ValuesThatDoNotFitAreRefusedWhereTheyEnter) {
    SettingsStore s;
    s.SetFloat("Volume", 0.5f);
    // Infinity and NaN are ignored rather than stored, so the earlier 0.5 stays.
    s.SetFloat("Volume", std::numeric_limits<float>::infinity());
    s.SetFloat("Volume", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(s.GetFloat("Volume"), 0.5f);
    // Each text breaks one rule: a number past the float or int range on either side, a fraction
    // given as an int, an unknown type name, or a second member beside the type.
    const char* refused[] = {R"({"float": 1e39})", R"({"float": -1e39})", R"({"int": 4294967297})",
                             R"({"int": -2147483649})", R"({"int": 1.5})", R"({"text": 1})", R"({"int": 1, "x": 2})"};
    for (const char* r : refused) EXPECT_FALSE(SettingsStore::ValueFromJson(nlohmann::json::parse(r))) << r;
    // The lowest int itself is accepted, one above the refused -2147483649.
    EXPECT_EQ(SettingsStore::ValueFromJson(nlohmann::json::parse(R"({"int": -2147483648})")), SettingsStore::Value(INT_MIN));
}

// When opening finds something it cannot read, the store still takes values in memory but Save
// refuses, so the unread content is not lost.
TEST(SettingsStore, WhatCannotBeReadIsNeverRenamedNorOverwritten) {
    TempDir dir;
    // A folder in the file's place, with the player's things in it.
    const fs::path folder = dir.path() / "settings.json";
    // Writing a file below settings.json turns that path into a folder.
    dir.Write("settings.json/keep.txt", "mine");
    Log log;
    SettingsStore s;
    s.Open(folder, log);
    s.SetInt("Activity", 1);
    EXPECT_FALSE(s.Save(&log));
    EXPECT_FALSE(s.Save(&log));
    EXPECT_EQ(ReadAll(folder / "keep.txt"), "mine");
    EXPECT_FALSE(fs::exists(dir.path() / "settings.json.damaged"));
    EXPECT_THAT(s.saveError(), HasSubstr("is a folder, not a file"));
    ASSERT_EQ(log.entries().size(), 2u);  // the warning at open, one error at the first save
    EXPECT_THAT(log.entries()[0].text, HasSubstr("is a folder, not a file; it is left as it is"));
    EXPECT_EQ(log.entries()[1].level, "error");

    // A file too large to be settings is refused whole and kept as it is.
    const std::string big(SettingsStore::kMaxFileBytes + 1, ' ');
    // One byte over the limit, to test right at the edge.
    const fs::path huge = dir.Write("huge.json", big);
    Log log1;
    SettingsStore h;
    h.Open(huge, log1);
    h.SetInt("Activity", 2);
    EXPECT_FALSE(h.Save(&log1));
    EXPECT_EQ(ReadAll(huge), big);
    EXPECT_THAT(log1.entries().at(0).text, HasSubstr("is larger than 1 MB; it is left as it is"));

    // A file that cannot be read keeps its bytes (permissions do not bind root: skip then).
    const fs::path locked = dir.Write("locked.json", R"({"UnlockLevel": {"int": 7}})");
    fs::permissions(locked, fs::perms::none);
    // The skip returns from the test at once, so checks that should also run as root belong above
    // this line.
    if (std::ifstream(locked).good()) GTEST_SKIP() << "running as root: file permissions do not apply";
    Log log2;
    SettingsStore l;
    l.Open(locked, log2);
    l.SetInt("Activity", 2);
    EXPECT_FALSE(l.Save(&log2));
    // Permissions have to be given back before ReadAll can open the file.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadAll(locked), R"({"UnlockLevel": {"int": 7}})");
    EXPECT_THAT(log2.entries().at(0).text, HasSubstr("cannot be read"));
}

TEST(SettingsStore, AnUnwritablePlaceIsReportedOnceWithItsReasonAndLeavesNoTemporaryFile) {
    TempDir dir;
    // The file's folder is a regular file: nothing can be made under it, as root or not.
    dir.Write("blocker", "x");
    const fs::path file = dir.path() / "blocker" / "settings.json";
    TypeRegistry types;
    World world(types);
    world.settings().Open(file, world.log());
    world.settings().SetInt("UnlockLevel", 3);
    // The change stays unsaved for five frames, yet the same failure may be logged only once.
    world.Run(5);
    int errors = 0;
    // The comparison is added as 0 or 1, which counts the error lines.
    for (const auto& e : world.log().entries()) errors += e.level == "error";
    EXPECT_EQ(errors, 1);
    EXPECT_THAT(world.settings().saveError(), HasSubstr("Not a directory"));
    // Directory listing: nothing but the blocker.
    size_t entries = 0;
    // A leftover temporary file or a newly made folder would be counted here.
    for (const auto& e : fs::directory_iterator(dir.path())) entries += e.path().filename() != "blocker";
    EXPECT_EQ(entries, 0u);
    // A new change is tried again (and still fails, without a second line for the same reason).
    world.settings().SetInt("UnlockLevel", 4);
    world.Run(1);
    errors = 0;
    for (const auto& e : world.log().entries()) errors += e.level == "error";
    EXPECT_EQ(errors, 1);
}

TEST(SettingsStore, TheDefaultFileFollowsTheEnvironment) {
    const char* keep[] = {"DARKHOUSE_SETTINGS", "XDG_DATA_HOME", "HOME"};
    // Environment changes last for the whole process, so the old values are copied before the
    // first setenv. An empty optional marks a variable that was not set, which differs from one
    // set to an empty string.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    for (const char* k : keep) saved.emplace_back(k, std::getenv(k) ? std::optional<std::string>(std::getenv(k)) : std::nullopt);
    ::setenv("HOME", "/home/p", 1);
    ::unsetenv("DARKHOUSE_SETTINGS");
    ::unsetenv("XDG_DATA_HOME");
    // The three lookups go from weakest to strongest: HOME gives the base of .local/share,
    // XDG_DATA_HOME replaces that base, and DARKHOUSE_SETTINGS is the complete file path. They use
    // EXPECT, so a failure still reaches the restoring loop.
    EXPECT_EQ(SettingsStore::DefaultFile(), fs::path("/home/p/.local/share/darkhouse/settings.json"));
    ::setenv("XDG_DATA_HOME", "/data", 1);
    EXPECT_EQ(SettingsStore::DefaultFile(), fs::path("/data/darkhouse/settings.json"));
    ::setenv("DARKHOUSE_SETTINGS", "/tmp/mine.json", 1);
    EXPECT_EQ(SettingsStore::DefaultFile(), fs::path("/tmp/mine.json"));
    for (const auto& [k, v] : saved)
        if (v) ::setenv(k.c_str(), v->c_str(), 1);
        else ::unsetenv(k.c_str());
}

TEST(SettingsStore, AnEarlierDamagedCopyIsNotOverwritten) {
    TempDir dir;
    dir.Write("settings.json.damaged", "first");
    const fs::path file = dir.Write("settings.json", "second");
    Log log;
    SettingsStore s;
    s.Open(file, log);
    EXPECT_EQ(ReadAll(dir.path() / "settings.json.damaged"), "first");
    // With .damaged taken, the new copy gets the next name, ending in .1.
    EXPECT_EQ(ReadAll(dir.path() / "settings.json.damaged.1"), "second");
}

}  // namespace
}  // namespace coretest
