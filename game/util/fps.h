#pragma once
// The frame-rate line: "FPS: " and 1 / the frame time, rounded half to even. The object
// outlives scene loads. While time stands still the frame time is 0 and the line reads the
// number formatting's text for infinity ("FPS: inf").
#include <string>

#include "engine/core/component.h"
#include "engine/ui/text.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class FPS : public engine::Behaviour {
public:
    engine::Ref<engine::Text> fpsText;

    void Start() override;
    void Update() override;

    // The line for a frame time of `deltaTime` seconds.
    static std::string Line(float deltaTime);

    static void Describe(engine::TypeBuilder<FPS>& t);
};

}  // namespace game
