/*
 * Gives the UI enums and component types the names by which data refers to them. The enums go in
 * first, then the components, then the scene section for sprite sizes together with its validator.
 * That validator only judges the section and reports problems through the read context; it stores
 * no sizes.
 */
#include "engine/ui/ui_types.h"

#include "engine/core/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

// Reports every bad entry instead of stopping at the first one: {"a": [64], "b": [-1, 8]} gives
// one error for a and one for b. An empty object passes.
void ValidateSprites(const json& j, ReadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("expected an object of sprite name -> [width, height], found " + codec::Describe(j));
        return;
    }
    for (const auto& [name, size] : j.items()) {
        // Lives for one pass of the loop, so errors raised in that pass are reported under this
        // sprite's name and not under the next one's.
        ReadContext::Scope s(ctx, name);
        // The order of the tests matters: size[0] and size[1] are read only once the value is
        // known to be an array of exactly two.
        if (!size.is_array() || size.size() != 2 || !size[0].is_number() || !size[1].is_number()) {
            ctx.Error("expected [width, height] in pixels, found " + codec::Describe(size));
            continue;
        }
        // Zero is accepted, so [0, 32] passes. Two negative numbers still give a single error.
        if (size[0].get<double>() < 0 || size[1].get<double>() < 0) ctx.Error("a sprite size cannot be negative");
    }
}

}  // namespace

// The numbers are cast from the enumerators, so renumbering an enum needs no change here, but a
// new enumerator has no name in data until it gets an entry.
void registerUiTypes(TypeRegistry& types) {
    types.enumeration<RenderMode>("RenderMode", {{"ScreenSpaceOverlay", int(RenderMode::ScreenSpaceOverlay)},
                                                 {"WorldSpace", int(RenderMode::WorldSpace)}});
    types.enumeration<ImageType>("ImageType", {{"Simple", int(ImageType::Simple)}, {"Filled", int(ImageType::Filled)}});
    types.enumeration<FillMethod>("FillMethod", {{"Horizontal", int(FillMethod::Horizontal)},
                                                 {"Vertical", int(FillMethod::Vertical)},
                                                 {"Radial360", int(FillMethod::Radial360)}});
    types.enumeration<TextAnchor>("TextAnchor", {{"UpperLeft", int(TextAnchor::UpperLeft)},
                                                 {"UpperCenter", int(TextAnchor::UpperCenter)},
                                                 {"UpperRight", int(TextAnchor::UpperRight)},
                                                 {"MiddleLeft", int(TextAnchor::MiddleLeft)},
                                                 {"MiddleCenter", int(TextAnchor::MiddleCenter)},
                                                 {"MiddleRight", int(TextAnchor::MiddleRight)},
                                                 {"LowerLeft", int(TextAnchor::LowerLeft)},
                                                 {"LowerCenter", int(TextAnchor::LowerCenter)},
                                                 {"LowerRight", int(TextAnchor::LowerRight)}});
    types.enumeration<SliderDirection>("SliderDirection", {{"LeftToRight", int(SliderDirection::LeftToRight)},
                                                           {"RightToLeft", int(SliderDirection::RightToLeft)},
                                                           {"BottomToTop", int(SliderDirection::BottomToTop)},
                                                           {"TopToBottom", int(SliderDirection::TopToBottom)}});

    // The bases come before the types built on them: Graphic before Image and Text, Selectable
    // before Button and Slider.
    types.add<RectTransform>("RectTransform");
    types.add<Canvas>("Canvas");
    types.add<CanvasGroup>("CanvasGroup");
    types.add<Graphic>("Graphic");
    types.add<Image>("Image");
    types.add<Text>("Text");
    types.add<Selectable>("Selectable");
    types.add<Button>("Button");
    types.add<Slider>("Slider");

    types.addSection("sprites", ValidateSprites);
}

}  // namespace engine
