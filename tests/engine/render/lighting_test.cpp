// Lights on and off, the main camera, and the scene ambient light.
#include "render_test_support.h"

namespace render_test {
namespace {

using Lighting = RenderFixture;

// The light's own enabled flag and its object's activity are switched one at a time here, so each
// expectation has a single cause.
TEST_F(Lighting, LightIsOnWhileEnabledAndActiveInHierarchy) {
    GameObject& house = world.CreateObject("House");
    GameObject& hall = Child(house, "Hall");
    GameObject& kitchen = Child(house, "Kitchen");
    auto& hallLight = Add<Light>(hall, "Light");
    auto& kitchenLight = Add<Light>(kitchen, "Light");
    EXPECT_TRUE(hallLight.isOn());
    // Comparing whole vectors fixes the order as well as the members: the hall light comes first,
    // as its object and component were both made first.
    EXPECT_EQ(render().lights(), (std::vector<Light*>{&hallLight, &kitchenLight}));

    hall.SetActive(false);
    EXPECT_FALSE(hallLight.isOn());
    EXPECT_EQ(render().lights(), (std::vector<Light*>{&kitchenLight}));

    hall.SetActive(true);
    // The other switch: the kitchen object stays active and only the component goes off, which
    // must take the light out of the list just the same.
    kitchenLight.SetEnabled(false);
    EXPECT_FALSE(kitchenLight.isOn());
    EXPECT_EQ(render().lights(), (std::vector<Light*>{&hallLight}));

    // The hall light is enabled and its own object active at this point, so only the parent can
    // turn it off. The kitchen light is still disabled from the step above, which is why the list
    // ends up empty.
    house.SetActive(false);  // a parent switches every light under it
    EXPECT_FALSE(hallLight.isOn());
    EXPECT_TRUE(render().lights().empty());
}

TEST_F(Lighting, LightSettingsComeFromSceneData) {
    // Both lights sit on one object. The first gives its settings in full, while the second gives
    // only "enabled", so the values read from it further down are the defaults.
    Load(R"({ "objects": [ { "name": "Lamp", "components": [
        { "type": "Light", "lightType": "Spot", "color": [1, 0.5, 0.25], "intensity": 2.5, "range": 4, "spotAngle": 45 },
        { "type": "Light", "enabled": false } ] } ] })");
    auto lights = world.FindPath("Lamp")->GetComponents<Light>();
    ASSERT_EQ(lights.size(), 2u);
    EXPECT_EQ(lights[0]->lightType, LightType::Spot);
    // The data gives three colour parts, and the missing alpha is filled in as 1.
    EXPECT_EQ(lights[0]->color, (Color{1, 0.5f, 0.25f, 1}));
    EXPECT_FLOAT_EQ(lights[0]->intensity, 2.5f);
    EXPECT_FLOAT_EQ(lights[0]->range, 4);
    EXPECT_FLOAT_EQ(lights[0]->spotAngle, 45);
    // A disabled light is still created and still found by GetComponents; it is just not on.
    EXPECT_FALSE(lights[1]->isOn());
    EXPECT_FLOAT_EQ(lights[1]->intensity, 1);
    EXPECT_FLOAT_EQ(lights[1]->range, 10);
    EXPECT_EQ(lights[1]->lightType, LightType::Point);

    // An unknown enum member must fail the load instead of falling back to a default, and the
    // message leads to the exact field by its path in the JSON.
    const auto errors = Errors(R"({ "objects": [ { "name": "A", "components": [ { "type": "Light", "lightType": "Laser" } ] } ] })");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("/objects/0/components/0/lightType: unknown LightType member \"Laser\""), std::string::npos)
        << errors[0];
}

TEST_F(Lighting, MainCameraIsTheFirstEnabledCameraTaggedMainCamera) {
    // Order matters in this data. The first three cameras each miss one condition (tag, enabled,
    // active), and the nested Player/Camera stands before Later, which would also qualify.
    Load(R"({ "objects": [
        { "name": "Untagged", "components": [ { "type": "Camera" } ] },
        { "name": "Off", "tag": "MainCamera", "components": [ { "type": "Camera", "enabled": false } ] },
        { "name": "Hidden", "tag": "MainCamera", "active": false, "components": [ { "type": "Camera" } ] },
        { "name": "Player", "children": [
            { "name": "Camera", "tag": "MainCamera", "components": [ { "type": "Camera", "fieldOfView": 70 } ] } ] },
        { "name": "Later", "tag": "MainCamera", "components": [ { "type": "Camera" } ] } ] })");
    Camera* main = render().mainCamera();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->gameObject().path(), "Player/Camera");
    EXPECT_FLOAT_EQ(main->fieldOfView, 70);
    // Later gives no field of view and gets the default 60, so the 70 above can only have come
    // from the data.
    EXPECT_FLOAT_EQ(world.FindPath("Later")->GetComponent<Camera>()->fieldOfView, 60);

    // Nothing is reloaded between these checks: the answer has to follow the current activity and
    // enabled state, including that of a parent.
    world.FindPath("Player")->SetActive(false);
    EXPECT_EQ(render().mainCamera()->gameObject().name(), "Later");
    world.FindPath("Later")->GetComponent<Camera>()->SetEnabled(false);
    // The camera on "Untagged" is still enabled and active, yet it is not used as a fallback, so
    // callers must be ready for null.
    EXPECT_EQ(render().mainCamera(), nullptr);
}

TEST_F(Lighting, AmbientComesFromTheSceneSection) {
    // The value 3 differs from both the default and the 0.2 in the scene, so a load that failed to
    // reach an existing service would show.
    render().SetAmbientIntensity(3);  // the service exists before the load
    Load(R"({ "scene": "House", "ambient": { "color": [0.05, 0.05, 0.08, 1], "intensity": 0.2 }, "objects": [] })");
    EXPECT_EQ(render().ambientColor(), (Color{0.05f, 0.05f, 0.08f, 1}));
    EXPECT_FLOAT_EQ(render().ambientIntensity(), 0.2f);

    // A scene added beside it changes only what its section gives.
    Load(R"({ "scene": "Env", "ambient": { "intensity": 0.5 }, "objects": [] })", LoadMode::Additive);
    // Env gives only an intensity, so the colour must still be the one from House.
    EXPECT_EQ(render().ambientColor(), (Color{0.05f, 0.05f, 0.08f, 1}));
    EXPECT_FLOAT_EQ(render().ambientIntensity(), 0.5f);
    Load(R"({ "scene": "Props", "objects": [] })", LoadMode::Additive);
    EXPECT_FLOAT_EQ(render().ambientIntensity(), 0.5f);

    // Game code sets it at will (intensity is never negative).
    render().SetAmbientColor({1, 1, 1, 1});
    // A negative value is clamped, not refused: -2 reads back as 0 instead of leaving the earlier
    // 0.5.
    render().SetAmbientIntensity(-2);
    EXPECT_EQ(render().ambientColor(), (Color{1, 1, 1, 1}));
    EXPECT_FLOAT_EQ(render().ambientIntensity(), 0);

    // A new active scene without the section brings the defaults back.
    Load(R"({ "scene": "Menu", "objects": [] })");
    // Load replaces the active scene unless told otherwise, so the white colour and zero intensity
    // set by code above must not survive it.
    EXPECT_EQ(render().ambientColor(), Render::kDefaultAmbientColor);
    EXPECT_FLOAT_EQ(render().ambientIntensity(), Render::kDefaultAmbientIntensity);
}

TEST_F(Lighting, AmbientIsTakenByAServiceMadeAfterTheLoad) {
    // Don't call render() before this load: that helper creates the service, and the test needs
    // the section to be read while there is none.
    Load(R"({ "ambient": { "color": [0, 0, 0], "intensity": 0 }, "objects": [] })");
    EXPECT_EQ(world.find<Render>(), nullptr);
    // This first render() call makes the service, which must pick up the values kept from the
    // load.
    EXPECT_EQ(render().ambientColor(), (Color{0, 0, 0, 1}));
    EXPECT_FLOAT_EQ(render().ambientIntensity(), 0);
}

TEST_F(Lighting, BadAmbientSectionsAreSceneErrors) {
    // The reason is only a part of the expected message, searched for within the error text.
    struct Case { const char* section; const char* reason; };
    const Case cases[] = {
        {"[0, 0, 0]", "bad.json: /ambient: \"ambient\" is {"},
        {"{ \"color\": [0, 0] }", "bad.json: /ambient/color: expected a colour"},
        {"{ \"color\": [0, -1, 0] }", "bad.json: /ambient/color: colour parts are not negative"},
        {"{ \"intensity\": -0.5 }", "bad.json: /ambient/intensity: an intensity is a number, 0 or more"},
        {"{ \"intensity\": \"dim\" }", "bad.json: /ambient/intensity: an intensity is a number"},
        {"{ \"colour\": [0, 0, 0] }", "bad.json: /ambient/colour: unknown ambient key"},
    };
    for (const Case& c : cases) {
        // The section text is pasted in as the value of "ambient", so each entry has to be valid
        // JSON by itself and wrong in one way only, as exactly one error is expected.
        const auto errors = Errors(std::string("{ \"ambient\": ") + c.section + ", \"objects\": [] }");
        ASSERT_EQ(errors.size(), 1u) << c.section;
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
    }
    // The service is first asked for here, after all the failed loads, so any value kept from a
    // rejected section would show up in it.
    EXPECT_EQ(render().ambientColor(), Render::kDefaultAmbientColor);
}

}  // namespace
}  // namespace render_test
