/*
 * Wraps a handler together with a component and checks that it runs while the component lives,
 * does nothing once the component is destroyed, and does nothing from the start when the component
 * is null.
 */
#include "engine/core/guarded.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace engine {
namespace {

struct Counter : Behaviour {
    int calls = 0;
    float last = 0;
};

TEST(Guarded, CallsWhileTheComponentLivesAndNothingOnceItIsDestroyed) {
    TypeRegistry types;
    World world(types, 1);
    Counter* c = world.CreateObject("Counter").AddComponent<Counter>();
    int reached = 0;
    std::function<void(float)> handler = Guarded(c, [&reached](Counter& self, float v) {
        ++reached;
        ++self.calls;
        self.last = v;
    });
    handler(2.5f);
    EXPECT_EQ(c->calls, 1);
    EXPECT_EQ(c->last, 2.5f);

    world.DestroyImmediate(&c->gameObject());
    handler(4);
    // c dangles from here on, so the check reads the counter kept outside the component.
    EXPECT_EQ(reached, 1);

    std::function<void()> unset = Guarded(static_cast<Counter*>(nullptr), [&reached](Counter&) { ++reached; });
    unset();
    EXPECT_EQ(reached, 1);
}

}  // namespace
}  // namespace engine
