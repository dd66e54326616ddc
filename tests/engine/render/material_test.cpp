// Shared materials, a renderer's own instance, the emission keyword, materials in scene data.
#include "render_test_support.h"

namespace render_test {
namespace {

using Materials = RenderFixture;

// Two renderers share one material so that a change leaking out of the first one's instance would
// be seen on the second, on the shared object and in the lookup by name.
TEST_F(Materials, OwnInstanceIsMadeOnFirstRequestReusedAndLeavesTheSharedMaterialAlone) {
    auto wood = render().GetMaterial("Wood");
    wood->color = {0.5f, 0.3f, 0.1f, 1};
    auto& a = Add<MeshRenderer>(world.CreateObject("Door"), "MeshRenderer");
    auto& b = Add<MeshRenderer>(world.CreateObject("Drawer"), "MeshRenderer");
    a.SetSharedMaterial(wood);
    b.SetSharedMaterial(wood);

    // The request does more than return a copy: it puts the copy in the renderer's slot, so
    // sharedMaterial() gives the instance from now on.
    auto own = a.material();
    EXPECT_NE(own, wood);
    EXPECT_EQ(own->color, wood->color);  // a copy of the shared one
    EXPECT_EQ(own->name, "Wood (Instance)");
    EXPECT_EQ(a.material(), own);         // reused
    EXPECT_EQ(a.sharedMaterial(), own);   // and drawn with

    // Colour and keywords are both changed, since a copy that still shared either of them with the
    // original would pass a test of the other.
    own->color = {1, 0, 0, 1};
    own->EnableKeyword("_EMISSION");
    EXPECT_EQ(wood->color, (Color{0.5f, 0.3f, 0.1f, 1}));
    EXPECT_FALSE(wood->IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(b.sharedMaterial(), wood);
    // The instance is not registered under the shared name, so a lookup of "Wood" still finds the
    // original.
    EXPECT_EQ(render().FindMaterial("Wood"), wood);

    a.SetSharedMaterial(wood);  // back to the shared one: a new request makes a new instance
    // The variable own keeps the old instance alive, so a new one cannot land on the same address
    // and the comparison is reliable.
    EXPECT_NE(a.material(), own);
}

TEST_F(Materials, EmissionKeywordSwitchesOnAndOff) {
    Material m("Lamp");
    EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
    m.EnableKeyword("_EMISSION");
    // Keywords behave as a set: enabling twice stores one entry, so the size below is 1 and a
    // single disable is enough to remove it.
    m.EnableKeyword("_EMISSION");
    EXPECT_TRUE(m.IsKeywordEnabled("_EMISSION"));
    EXPECT_FALSE(m.IsKeywordEnabled("_emission"));  // keywords are exact
    EXPECT_EQ(m.keywords().size(), 1u);
    m.DisableKeyword("_EMISSION");
    // Disabling a keyword that is already off does nothing.
    m.DisableKeyword("_EMISSION");
    EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
}

// A lamp's glow that follows its object's activity, as lamps do in the game.
struct Glow : Behaviour {
    // Must be set before the object becomes active, because OnEnable uses it without a check.
    Ref<Renderer> target;
    // The instance from the latest OnEnable, kept so that OnDisable switches off the very material
    // that was switched on without asking the renderer again. It is null until OnEnable has run
    // once.
    std::shared_ptr<Material> taken;
    void OnEnable() override {
        taken = target->material();
        taken->EnableKeyword("_EMISSION");
    }
    void OnDisable() override { taken->DisableKeyword("_EMISSION"); }
};

TEST_F(Materials, GlowFollowsObjectActivityOnTheSameInstance) {
    GameObject& lamp = world.CreateObject("Lamp");
    auto& r = Add<MeshRenderer>(lamp, "MeshRenderer");
    r.SetSharedMaterial(render().GetMaterial("Bulb"));
    // The lamp goes inactive before Glow is added. On an active object OnEnable would run while
    // the target is still empty.
    lamp.SetActive(false);
    auto* glow = lamp.AddComponent<Glow>();
    glow->target = &r;
    lamp.SetActive(true);
    auto first = glow->taken;
    EXPECT_TRUE(first->IsKeywordEnabled("_EMISSION"));

    lamp.SetActive(false);
    EXPECT_FALSE(first->IsKeywordEnabled("_EMISSION"));
    lamp.SetActive(true);
    // OnEnable has run a second time and asked for the material anew, so equality here shows that
    // the renderer reused its instance across the off and on cycle.
    EXPECT_EQ(glow->taken, first);
    EXPECT_TRUE(first->IsKeywordEnabled("_EMISSION"));
    // The glow was switched on the lamp's instance only, so other objects drawn with "Bulb" stay
    // dark.
    EXPECT_FALSE(render().FindMaterial("Bulb")->IsKeywordEnabled("_EMISSION"));
}

TEST_F(Materials, SceneDataNamesAndDefinesSharedMaterials) {
    // Three ways to fill a slot: Lamp defines LampGlass in place and mentions Brass by name, Lamp2
    // only names LampGlass, and Odd defines it again with another colour.
    Load(R"({ "objects": [
        { "name": "Lamp", "components": [ { "type": "MeshRenderer", "mesh": "Sphere", "materials": [
            { "name": "LampGlass", "color": [1, 0.9, 0.7], "emission": [1, 0.8, 0.5, 1], "keywords": ["_EMISSION"] },
            "Brass" ] } ] },
        { "name": "Lamp2", "components": [ { "type": "MeshRenderer", "mesh": "Sphere", "materials": ["LampGlass"] } ] },
        { "name": "Odd", "components": [ { "type": "MeshRenderer", "materials": [ { "name": "LampGlass", "color": [0, 0, 1] } ] } ] } ] })");
    auto* lamp = world.FindPath("Lamp")->GetComponent<MeshRenderer>();
    auto* lamp2 = world.FindPath("Lamp2")->GetComponent<MeshRenderer>();
    auto* odd = world.FindPath("Odd")->GetComponent<MeshRenderer>();
    ASSERT_EQ(lamp->materialCount(), 2u);
    auto glass = lamp2->sharedMaterial();  // the definition holds whichever renderer asks first
    EXPECT_EQ(glass, lamp->sharedMaterial());
    EXPECT_EQ(glass->color, (Color{1, 0.9f, 0.7f, 1}));
    EXPECT_EQ(glass->emissionColor, (Color{1, 0.8f, 0.5f, 1}));
    EXPECT_TRUE(glass->IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(lamp->sharedMaterials()[1]->name, "Brass");
    EXPECT_EQ(lamp->sharedMaterials()[1]->color, (Color{1, 1, 1, 1}));  // mentioned only: defaults

    // The clash is a warning and not a load error: the first definition stays, and Odd is drawn
    // with it instead of its own blue.
    EXPECT_EQ(odd->sharedMaterial(), glass);  // a different definition does not win
    EXPECT_EQ(glass->color, (Color{1, 0.9f, 0.7f, 1}));
    EXPECT_TRUE(world.log().Contains("Material \"LampGlass\" is defined again, differently, by Odd", "warning"));

    // Dumps give the scene data's form back.
    const FieldInfo* f = world.types().find("MeshRenderer")->FindField("materials");
    // Slot 1 was only mentioned in the data, so it is written as a bare name, while slot 0 has
    // settings of its own and is written as an object.
    EXPECT_EQ(f->write(static_cast<Renderer*>(lamp), world.types())[1], json("Brass"));
    EXPECT_EQ(f->write(static_cast<Renderer*>(lamp), world.types())[0]["keywords"], json::array({"_EMISSION"}));
}

TEST_F(Materials, BadMaterialValuesAreSceneErrors) {
    struct Case { const char* value; const char* reason; };
    // The cases cover a wrong element type, an empty name, a missing name, a misspelt key, a short
    // colour, and lists given as single values. The index 0 in a path is the material slot.
    const Case cases[] = {
        {"[5]", "/materials/0: expected a material name or {"},
        {"[\"\"]", "/materials/0: a material name is a non-empty text"},
        {"[{\"color\": [1, 1, 1]}]", "/materials/0: a material definition needs a \"name\""},
        {"[{\"name\": \"A\", \"colour\": [1, 1, 1]}]", "/materials/0/colour: unknown material key"},
        {"[{\"name\": \"A\", \"color\": [1, 1]}]", "/materials/0/color: expected a colour"},
        {"[{\"name\": \"A\", \"keywords\": \"_EMISSION\"}]", "/materials/0/keywords: expected an array"},
        {"\"Wood\"", "/materials: expected an array"},
    };
    for (const Case& c : cases) {
        // The value is pasted in after "materials", so an entry brings its own brackets; the last
        // one leaves them out on purpose.
        const auto errors = Errors(std::string(R"({ "objects": [ { "name": "A", "components": [
            { "type": "MeshRenderer", "materials": )") + c.value + " } ] } ] }");
        ASSERT_EQ(errors.size(), 1u) << c.value;
        // The place and the reason are looked for separately: first the component within the
        // scene, then the path inside the materials field.
        EXPECT_NE(errors[0].find("bad.json: /objects/0/components/0"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
    }
}

TEST_F(Materials, InstantiatedRendererTakesItsOwnInstanceAgain) {
    GameObject& tpl = world.CreateObject("Key");
    auto& r = Add<MeshRenderer>(tpl, "MeshRenderer");
    r.mesh = "Cube";
    r.SetSharedMaterial(render().GetMaterial("Gold"));
    // Taken before Instantiate, so the renderer being copied already holds an instance of its own.
    // That is the case in which the copy could wrongly treat the original's instance as its own.
    auto own = r.material();
    auto* copy = world.Instantiate(tpl)->GetComponent<MeshRenderer>();
    EXPECT_EQ(copy->mesh, "Cube");
    EXPECT_EQ(copy->sharedMaterial(), own);  // drawn like the original
    // The copied slot points at the original's instance, but the ownership is not copied with it,
    // so this request must make another instance. Otherwise recolouring one key would recolour
    // both.
    EXPECT_NE(copy->material(), own);        // but its own instance is its own
    EXPECT_EQ(r.material(), own);
}

TEST_F(Materials, RendererWithoutMaterialsGetsADefaultInstance) {
    auto& r = Add<MeshRenderer>(world.CreateObject("Bare"), "MeshRenderer");
    // Reading the shared material creates nothing; only the material() call below fills the slot.
    EXPECT_EQ(r.sharedMaterial(), nullptr);
    auto m = r.material();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->name, "Default (Instance)");
    // The default instance is stored in the renderer and not just returned, so later requests have
    // a slot to find it in.
    EXPECT_EQ(r.materialCount(), 1u);
}

}  // namespace
}  // namespace render_test
