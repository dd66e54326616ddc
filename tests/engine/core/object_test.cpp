/*
 * Checks that a Ref to a GameObject tests true while the object lives, then false and equal to
 * nullptr once DestroyImmediate has run.
 */
#include <gtest/gtest.h>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"

using namespace engine;

TEST(Ref, TestsFalseOnceDestroyed) {
    TypeRegistry types;
    World world(types);
    GameObject& go = world.CreateObject("A");
    Ref<GameObject> r(&go);
    EXPECT_TRUE(r);
    world.DestroyImmediate(&go);
    EXPECT_FALSE(r);
    EXPECT_TRUE(r == nullptr);
}
