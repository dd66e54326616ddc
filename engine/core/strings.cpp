#include "engine/core/strings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

std::string FormatNumber(double v) {
    char buf[64];
    // The shortest text that reads back as the same float; plain digits ("90", not "9e+01")
    // while the number has no more integer digits than that.
    const bool plain = std::fabs(v) >= 1e-4 && std::fabs(v) < 1e15;
    for (int prec = 1; prec <= 17; ++prec) {
        std::snprintf(buf, sizeof buf, "%.*g", prec, v);
        if (plain && std::strchr(buf, 'e')) continue;
        if (float(std::strtod(buf, nullptr)) == float(v)) break;
    }
    return buf;
}

// Empty pieces are kept: "a,,b" gives three, and an empty input gives one.
std::vector<std::string> Split(std::string_view s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t p = s.find(sep, start);
        out.emplace_back(s.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
        if (p == std::string_view::npos) break;
        start = p + 1;
    }
    return out;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace engine
