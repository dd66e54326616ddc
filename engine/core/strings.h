#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Shortest text that reads back as the same float ("0.5", "1", "0.1").
std::string FormatNumber(double v);
std::vector<std::string> Split(std::string_view s, char sep);
bool StartsWith(std::string_view s, std::string_view prefix);

}  // namespace engine
