#pragma once
// An image showing a sprite (named; its native pixel size is registered with the UI service)
// tinted by its colour. Filled images show only `fillAmount` of it.
#include <string>

#include "engine/ui/graphic.h"

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image final : public Graphic {
public:
    Image() { raycastTarget = true; }

    std::string sprite;  // empty: a plain rectangle of the colour
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;  // 0 to 1, used by filled images
    bool preserveAspect = false;

    // Makes the rect the sprite's native size: sizeDelta = that size, and anchorMax =
    // anchorMin so the size is exact. A sprite without a registered size changes nothing
    // (warned once per sprite name).
    void SetNativeSize();

    static void Describe(TypeBuilder<Image>& t);
};

}  // namespace engine
