#pragma once
// Reading JSON that users hand us (scenes, prefabs, scenarios, the settings file) without
// trusting it: only regular files of bounded size are read, and before the document is built
// the text is scanned for nesting too deep to handle, a key written twice in one object and
// numbers too large for a double. Each fault is reported with the file and where it is.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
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

// Receives the elements of a streamed array in order, each once it is complete.
using JsonElementSink = std::function<void(std::size_t index, nlohmann::json& element)>;

// One pass over `text` that builds the document and checks it, handing each element of the
// array at the root object's `key` to `take` as soon as it is read instead of keeping it (`out`
// then holds that key with an empty array), so a large document is never in memory whole.
// False, with nothing reported, when the text has any fault or anything this pass does not
// take (a NUL byte, say): `take` may have seen part of it by then, so the caller undoes what
// `take` did and calls ParseJsonText, for the errors or the whole document.
bool TryParseJsonStreaming(const std::string& text, std::string_view key, const JsonElementSink& take,
                           nlohmann::json& out, const JsonLimits& limits = {});

// ReadTextFile, then ParseJsonText; a file that cannot be read gives "file: why".
bool ReadJsonFile(const std::filesystem::path& path, nlohmann::json& out, std::vector<std::string>& errors,
                  const JsonLimits& limits = {});

}  // namespace engine
