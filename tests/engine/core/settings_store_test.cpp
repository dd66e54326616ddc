// The settings store: typed keys, atomic saves, damaged files kept aside.
#include "core_test_support.h"

namespace coretest {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

TEST(SettingsStore, KeysAreTyped) {
    SettingsStore s;
    s.SetInt("Activity", 3);
    s.SetFloat("Volume", 0.5f);
    s.SetString("Name", "x");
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
    SettingsStore back;
    back.Open(file, log);
    EXPECT_EQ(back.GetInt("UnlockLevel"), 4);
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
    s.SetString("Name", "caf\xe9");  // Latin-1, not UTF-8
    s.SetInt("Activity", 1);
    bool saved = false;
    EXPECT_NO_THROW(saved = s.Save(&log));
    EXPECT_TRUE(saved);
    SettingsStore back;
    back.Open(dir.path() / "settings.json", log);
    EXPECT_EQ(back.GetInt("Activity"), 1);
    EXPECT_TRUE(back.HasKey("Name"));
}

TEST(SettingsStore, TheWorldSavesChangesAtTheEndOfTheFrame) {
    TempDir dir;
    const fs::path file = dir.path() / "settings.json";
    TypeRegistry types;
    World world(types);
    world.settings().Open(file, world.log());
    world.settings().SetInt("Activity", 2);
    EXPECT_FALSE(fs::exists(file));
    world.Step(1.0f / 60);
    EXPECT_TRUE(fs::exists(file));
    SettingsStore back;
    back.Open(file, world.log());
    EXPECT_EQ(back.GetInt("Activity"), 2);
}

TEST(SettingsStore, ADamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    const char* damaged[] = {
        "not json {",
        "",
        "[1, 2, 3]",
        R"({"Activity": 5})",
        R"({"Activity": {"int": "five"}})",
        R"({"Activity": {"int": 1}, "Volume": {"double": 0.5}})",
    };
    for (const char* bytes : damaged) {
        SCOPED_TRACE(bytes);
        TempDir dir;
        const fs::path file = dir.Write("settings.json", bytes);
        Log log;
        SettingsStore s;
        s.Open(file, log);
        EXPECT_TRUE(s.values().empty());
        EXPECT_FALSE(fs::exists(file));
        const fs::path aside = dir.path() / "settings.json.damaged";
        ASSERT_TRUE(fs::exists(aside));
        EXPECT_EQ(ReadAll(aside), bytes);
        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_EQ(log.entries()[0].level, "warning");
        EXPECT_THAT(log.entries()[0].text, HasSubstr(file.string()));
        EXPECT_THAT(log.entries()[0].text, HasSubstr(aside.string()));
        // Play goes on: the next save writes a sound file in its place.
        s.SetInt("Activity", 1);
        EXPECT_TRUE(s.Save(&log));
        SettingsStore back;
        back.Open(file, log);
        EXPECT_EQ(back.GetInt("Activity"), 1);
    }
}

TEST(SettingsStore, AnEarlierDamagedCopyIsNotOverwritten) {
    TempDir dir;
    dir.Write("settings.json.damaged", "first");
    const fs::path file = dir.Write("settings.json", "second");
    Log log;
    SettingsStore s;
    s.Open(file, log);
    EXPECT_EQ(ReadAll(dir.path() / "settings.json.damaged"), "first");
    EXPECT_EQ(ReadAll(dir.path() / "settings.json.damaged.1"), "second");
}

}  // namespace
}  // namespace coretest
