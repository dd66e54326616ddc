#include "engine/anim/text_typing.h"

#include <vector>

namespace engine {

namespace {

// Length in bytes of the UTF-8 sequence starting at s[i] (1 for a stray byte).
size_t CodePointLength(const std::string& s, size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (i + n > s.size()) return 1;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    return n;
}

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// A tag at s[i]: "<name>", "<name=value>" or "</name>". Returns its length (0 if none) and
// its name and kind.
size_t TagAt(const std::string& s, size_t i, std::string& name, bool& closing) {
    if (s[i] != '<') return 0;
    size_t j = i + 1;
    closing = j < s.size() && s[j] == '/';
    if (closing) ++j;
    const size_t nameStart = j;
    while (j < s.size() && IsNameChar(s[j])) ++j;
    if (j == nameStart) return 0;
    name = s.substr(nameStart, j - nameStart);
    if (!closing && j < s.size() && s[j] == '=') {
        while (j < s.size() && s[j] != '>' && s[j] != '<') ++j;
    }
    if (j >= s.size() || s[j] != '>') return 0;
    return j + 1 - i;
}

}  // namespace

int VisibleLength(const std::string& text, bool richText) {
    int n = 0;
    std::string name;
    bool closing = false;
    for (size_t i = 0; i < text.size();) {
        if (richText) {
            if (size_t t = TagAt(text, i, name, closing)) { i += t; continue; }
        }
        i += CodePointLength(text, i);
        ++n;
    }
    return n;
}

std::string TypedPrefix(const std::string& text, int visible, bool richText) {
    std::string out;
    std::vector<std::string> open;
    std::string name;
    bool closing = false;
    int shown = 0;
    for (size_t i = 0; i < text.size();) {
        if (richText) {
            if (size_t t = TagAt(text, i, name, closing)) {
                // Tags right after the last shown character still belong to the shown part
                // only if they close something; opening tags wait for their first character.
                if (shown >= visible && !closing) break;
                out.append(text, i, t);
                if (!closing) {
                    open.push_back(name);
                } else {
                    for (size_t k = open.size(); k-- > 0;)
                        if (open[k] == name) { open.erase(open.begin() + long(k)); break; }
                }
                i += t;
                continue;
            }
        }
        if (shown >= visible) break;
        const size_t n = CodePointLength(text, i);
        out.append(text, i, n);
        i += n;
        ++shown;
    }
    for (size_t k = open.size(); k-- > 0;) out += "</" + open[k] + ">";
    return out;
}

}  // namespace engine
