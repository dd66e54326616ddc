/*
 * Checks how a CameraBrain's blend settings are read from scene text, and how their curves turn
 * into weights. The data tests wrap a few fields in a scene with a single object, load it into a
 * new World and then inspect either the brain or the list of errors. The camera types must be
 * registered before the load, since the scene names the component by its type.
 */
#include <gtest/gtest.h>

#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_types.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// The text goes right behind the type value, inside the same JSON object, so fields must begin
// with a comma. An empty string gives a brain with its defaults.
std::string SceneWithBrain(const std::string& brainFields) {
    return R"({"scene": "Test", "objects": [
        {"name": "Main Camera", "components": [{"type": "CameraBrain")" + brainFields + R"(}]}]})";
}

TEST(BlendDefinitionData, ReadsStyleByNumberOrNameAndKeepsLeftOutKeys) {
    TypeRegistry types;
    registerCameraTypes(types);
    World world(types);
    auto r = world.scenes().LoadSceneFromText(
        SceneWithBrain(R"(, "defaultBlend": {"style": "Custom", "customCurve": [[0, 0], [1, 0.5]]},
                          "updateMethod": "ManualUpdate")"),
        "test.json");
    ASSERT_TRUE(r) << (r.errors.empty() ? "" : r.errors[0]);
    auto* brain = world.FindObjectOfType<CameraBrain>();
    ASSERT_NE(brain, nullptr);
    EXPECT_EQ(brain->defaultBlend.style, int(BlendStyle::Custom));
    EXPECT_FLOAT_EQ(brain->defaultBlend.seconds, 2);  // left out: the default
    // 1 s of the default 2 s is halfway. The curve rises from 0 to 0.5, so its value there is
    // 0.25.
    EXPECT_FLOAT_EQ(brain->defaultBlend.WeightAt(1), 0.25f);
    EXPECT_EQ(brain->updateMethod, CameraUpdateMethod::ManualUpdate);

    World other(types);
    // Number 6 must give the same style as BlendStyle::Linear, so renumbering the enum would
    // change scenes that store numbers.
    ASSERT_TRUE(other.scenes().LoadSceneFromText(SceneWithBrain(R"(, "defaultBlend": {"style": 6, "seconds": 0.5})"), "t.json"));
    EXPECT_EQ(other.FindObjectOfType<CameraBrain>()->defaultBlend, BlendDefinition(BlendStyle::Linear, 0.5f));
}

TEST(BlendDefinitionData, BadValuesAreReportedWithTheirPath) {
    struct Case {
        const char* fields;
        const char* path;
        const char* reason;
    };
    // The first case spells out the whole path from the scene root; the others give just its end.
    // Curve errors name the offending key by index, as in /customCurve/1 for a second key that is
    // not later than the first.
    const Case cases[] = {
        {R"("defaultBlend": {"style": 8})", "/objects/0/components/0/defaultBlend/style", "0 to 7"},
        {R"("defaultBlend": {"style": "Smooth"})", "/defaultBlend/style", "unknown blend style \"Smooth\""},
        {R"("defaultBlend": {"seconds": -1})", "/defaultBlend/seconds", "0 or more"},
        {R"("defaultBlend": {"speed": 1})", "/defaultBlend/speed", "unknown field"},
        {R"("defaultBlend": 2)", "/defaultBlend", "expected a blend"},
        {R"("defaultBlend": {"customCurve": [[0, 0], [0, 1]]})", "/customCurve/1", "ascending"},
        {R"("defaultBlend": {"customCurve": [[0, 0, 1]]})", "/customCurve/0", "[time, value]"},
        {R"("updateMethod": "Sometimes")", "/updateMethod", "unknown CameraUpdateMethod"},
    };
    TypeRegistry types;
    registerCameraTypes(types);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        World world(types);
        // The comma that SceneWithBrain expects is added here, so the table can hold the bare
        // fields.
        auto r = world.scenes().LoadSceneFromText(SceneWithBrain(std::string(", ") + c.fields), "test.json");
        EXPECT_FALSE(r);
        // One bad value must give exactly one error, without follow-up errors from the same field.
        ASSERT_EQ(r.errors.size(), 1u);
        EXPECT_NE(r.errors[0].find("test.json"), std::string::npos) << r.errors[0];
        EXPECT_NE(r.errors[0].find(c.path), std::string::npos) << r.errors[0];
        EXPECT_NE(r.errors[0].find(c.reason), std::string::npos) << r.errors[0];
    }
}

TEST(BlendDefinitionData, CurveHoldsOutsideItsKeys) {
    // 0.4 lies midway between the keys at 0.2 and 0.6, so the value is midway between 1 and 3.
    // Before the first key and after the last, the nearest key's value holds.
    const AnimationCurve curve{{0.2f, 1}, {0.6f, 3}};
    EXPECT_FLOAT_EQ(curve.Evaluate(0), 1);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.4f), 2);
    EXPECT_FLOAT_EQ(curve.Evaluate(5), 3);
    // A custom blend without keys is linear rather than stuck at 0.
    EXPECT_FLOAT_EQ(BlendWeight(int(BlendStyle::Custom), 0.3f, {}), 0.3f);
}

}  // namespace
