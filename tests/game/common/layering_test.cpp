// game/ folders include only from folders above them in the order game/README.md writes down.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

// Walks the game source tree and compares the rank of each file's own top folder with the rank of
// the game folders it includes from. An equal or lower rank passes, so a folder may include from
// itself and from those listed before it. The order of this list is the rule itself: moving an
// entry changes what is allowed.
const std::vector<std::string> kOrder = {"common", "sound_light", "frame", "hud",    "level",
                                         "camera", "interaction", "story", "ai",     "events", "menus"};

// The rank is the position in kOrder, so "common" is 0 and "menus" is 10; -1 means the folder is
// not listed.
int Rank(const std::string& folder) {
    auto it = std::find(kOrder.begin(), kOrder.end(), folder);
    return it == kOrder.end() ? -1 : int(it - kOrder.begin());
}

TEST(GameLayering, EveryIncludePointsUpTheFolderOrder) {
    const std::filesystem::path root = std::filesystem::path(DARKHOUSE_SOURCE_DIR) / "game";
    const std::regex include(R"(^\s*#include\s+"game/([a-z_]+)/)");
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const auto rel = std::filesystem::relative(entry.path(), root);
        // A path with a single part has no folder to rank.
        if (rel.begin() == rel.end() || std::next(rel.begin()) == rel.end()) continue;  // top-level files
        const std::string folder = rel.begin()->string();
        const int mine = Rank(folder);
        EXPECT_GE(mine, 0) << "game/" << folder << " is not in the folder order; add it to game/README.md and here";
        ++files;
        std::ifstream in(entry.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const int theirs = Rank(m[1].str());
            EXPECT_LE(theirs, mine) << "game/" << rel.string() << ":" << n << " includes from game/" << m[1].str()
                                    << ", which comes after game/" << folder;
        }
    }
    // Without this, a walk that found no files would pass.
    EXPECT_GT(files, 0);
}

}  // namespace
