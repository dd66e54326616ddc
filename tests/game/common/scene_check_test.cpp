// Per-type scene checks: every component of the type (subclasses too), at any depth, is handed
// to its check with the "file: object/path" prefix.
#include "game/common/scene_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene_loader.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/register_engine_types.h"

namespace game {
namespace {

// Registers a small component type and a subclass of it, attaches a check to the base type, and
// reads a nested scene through the loader. The check writes its prefix and the component's id into
// the error list, so the final comparison shows which components were visited, in what order and
// under which path.
struct Marker : engine::Behaviour {
    int id = 0;
    static void Describe(engine::TypeBuilder<Marker>& t) { t.field("id", &Marker::id); }
};
// Describes no field of its own; the id 2 in the scene text reaches it through the described base.
struct SubMarker : Marker {
    static void Describe(engine::TypeBuilder<SubMarker>& t) { t.base<Marker>(); }
};

TEST(AddSceneCheck, VisitsEveryComponentOfTheTypeWithItsPrefix) {
    engine::TypeRegistry types;
    engine::registerEngineTypes(types);
    types.add<Marker>("Marker");
    types.add<SubMarker>("SubMarker");
    AddSceneCheck<Marker>(types, [](const Marker& m, const std::string& where, std::vector<std::string>& errors) {
        errors.push_back(where + ": " + std::to_string(m.id));
    });
    engine::World world(types, 1);
    std::vector<std::string> errors;
    engine::json doc;
    ASSERT_TRUE(engine::SceneLoader::Parse(R"({ "objects": [
        { "name": "A", "components": [ { "type": "Marker", "id": 1 } ], "children": [
            { "name": "B", "components": [ { "type": "SubMarker", "id": 2 }, { "type": "Marker", "id": 3 } ] } ] },
        { "name": "C" } ] })",
                                           "t.json", doc, errors));
    engine::SceneLoader loader(world, ".");
    auto scene = loader.Read(doc, "t.json", errors);
    ASSERT_TRUE(scene);
    // The checks append to this same list, so it must be empty before they run.
    ASSERT_TRUE(errors.empty()) << errors.front();
    for (const auto& check : types.sceneChecks()) check(*scene, errors);
    // Parents come before children and components keep their listed order; C has no components and
    // adds no line.
    EXPECT_EQ(errors, (std::vector<std::string>{"t.json: A: 1", "t.json: A/B: 2", "t.json: A/B: 3"}));
}

}  // namespace
}  // namespace game
