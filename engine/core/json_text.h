#pragma once
// Reading JSON that users hand us (scenes, prefabs, scenarios, the settings file) without
// trusting it: only regular files of bounded size are read, and before the document is built
// the text is scanned for nesting too deep to handle, a key written twice in one object and
// numbers too large for a double. Each fault is reported with the file and where it is.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

struct JsonLimits {
    std::size_t maxBytes = std::size_t(16) << 20;  // 16 MB
    int maxDepth = 256;                            // arrays and objects inside one another
    bool comments = true;
};

// Reads a whole regular file of at most `maxBytes`. On failure `why` says why ("is a folder,
// not a file", "is not a regular file", "is larger than 16 MB", "cannot be read (reason)").
bool ReadTextFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& text, std::string& why);

// "16 MB", "512 KB", "100 bytes".
std::string DescribeBytes(std::size_t bytes);

// Parses `text`. Errors read "file: line L, column C: reason", and for a key written twice
// "file: /json/path: reason (line L, column C)".
bool ParseJsonText(const std::string& text, const std::string& file, nlohmann::json& out,
                   std::vector<std::string>& errors, const JsonLimits& limits = {});

// ReadTextFile, then ParseJsonText; a file that cannot be read gives "file: why".
bool ReadJsonFile(const std::filesystem::path& path, nlohmann::json& out, std::vector<std::string>& errors,
                  const JsonLimits& limits = {});

}  // namespace engine
