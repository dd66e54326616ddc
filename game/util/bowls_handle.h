#pragma once
// Of a set of bowls only the first can be touched: on start every bowl's collider is switched
// off, then the first one's on again.
#include <vector>

#include "engine/core/component.h"

namespace engine {
class TypeRegistry;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class BowlsHandle : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> bowls;

    void Start() override;

    static void Describe(engine::TypeBuilder<BowlsHandle>& t);
};

// Scene-data fault: no bowls at all.
void registerBowlsHandleCheck(engine::TypeRegistry& types);

}  // namespace game
