/*
 * Registers the label's fields and its SetText operation with the type registry, on top of those
 * of Graphic.
 */
#include "engine/ui/text.h"

#include "engine/core/type_registry.h"

namespace engine {

void Text::Describe(TypeBuilder<Text>& t) {
    t.base<Graphic>()
        .field("text", &Text::text)
        .field("richText", &Text::richText)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .op("SetText", &Text::SetText);
}

}  // namespace engine
