#pragma once
// Base of what a canvas draws (images, text labels). A graphic with raycastTarget is what
// pointer events hit; the event then goes to the nearest Selectable on its object or above.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/rect_transform.h"

namespace engine {

template <class T> class TypeBuilder;

class Graphic : public Behaviour {
public:
    ~Graphic() override = 0;
    Color color;
    bool raycastTarget = true;

    Rect screenRect() const;

    static void Describe(TypeBuilder<Graphic>& t);
};

}  // namespace engine
