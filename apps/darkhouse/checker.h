#pragma once
// The scene checker: the loader's checks and the game's scene-data checks on every scene file
// of a folder, without playing.
#include <filesystem>
#include <iosfwd>

namespace darkhouse {

// Returns 0 when every scene file is sound, 1 when any has errors (each printed), 2 when the
// folder cannot be read.
int CheckScenes(const std::filesystem::path& folder, std::ostream& out);

}  // namespace darkhouse
