#pragma once
// Shared by the fuzz targets: a private folder for the run, removed at exit.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz {

inline const std::filesystem::path& PrivateFolder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "darkhouse-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(PrivateFolder(), ec);
        });
        return std::filesystem::path(pattern);
    }();
    return folder;
}

}  // namespace fuzz
