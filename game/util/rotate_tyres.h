#pragma once
// Wheels that turn with the distance the object travels along its own forward: backward
// travel turns them the other way, and nothing turns or is measured while time stands still.
// The first frame measures from the world origin.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class RotateTyres : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Transform>> Wheels;
    float Speed = 0;

    void Update() override;

    static void Describe(engine::TypeBuilder<RotateTyres>& t);

private:
    engine::Vec3 previous{0, 0, 0};
    float velocity = 0;
};

}  // namespace game
