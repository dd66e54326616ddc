#pragma once
// Text typing: the first n visible characters of a text. Characters are UTF-8 code points;
// with rich text, tags ("<b>", "<color=#ff0000>", "</b>") are not counted, appear whole,
// and the tags still open at the cut are closed, so every partial text is well formed.
#include <string>

namespace engine {

int VisibleLength(const std::string& text, bool richText);
std::string TypedPrefix(const std::string& text, int visible, bool richText);

}  // namespace engine
