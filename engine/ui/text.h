#pragma once
// A text label. Pointer events pass through it unless raycastTarget is set.
#include <string>

#include "engine/ui/graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class Text final : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    bool richText = true;
    int fontSize = 14;  // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;

    void SetText(std::string value) { text = std::move(value); }

    static void Describe(TypeBuilder<Text>& t);
};

}  // namespace engine
