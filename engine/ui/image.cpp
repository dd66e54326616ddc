/*
 * Fits an image's rectangle to its sprite and registers the image's fields, with SetNativeSize
 * callable as an operation.
 */
#include "engine/ui/image.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/ui/ui_service.h"

namespace engine {

void Image::SetNativeSize() {
    if (sprite.empty()) return;
    RectTransform* rt = GetComponent<RectTransform>();
    UI& ui = world().get<UI>();
    const auto size = ui.SpriteSize(sprite);
    if (!size) {
        ui.WarnUnknownSprite(sprite, gameObject().path());
        return;
    }
    if (!rt) {
        world().log().Warning("Image on " + gameObject().path() + ": SetNativeSize needs a RectTransform");
        return;
    }
    // With the anchors together, sizeDelta is the whole size. Anchors left at 0 and 1 in a parent
    // 400 wide would turn a 64 wide sprite into a 464 wide rectangle.
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = *size;
}

void Image::Describe(TypeBuilder<Image>& t) {
    t.base<Graphic>()
        .field("sprite", &Image::sprite)
        .field("type", &Image::type)
        .field("fillMethod", &Image::fillMethod)
        .field("fillAmount", &Image::fillAmount)
        .field("preserveAspect", &Image::preserveAspect)
        .op("SetNativeSize", &Image::SetNativeSize);
}

}  // namespace engine
