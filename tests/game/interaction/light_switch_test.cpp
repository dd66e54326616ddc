// Light switches: a press turns the switch's light on and takes it out of the offer; turning it
// off kills every listed light; the washroom switch arms its two scares; the glow; and the
// scene check of a switch's light number.
#include <string>
#include <vector>

#include "engine/render/mesh_renderer.h"
#include "engine/render/render.h"
#include "game/interaction/light_switch.h"
#include "game/sound_light/light_manager.h"
#include "room.h"

namespace game {
namespace {

using testing::Prop;

const char* kLights = R"(
    { "name": "L0", "components": [ { "type": "Light" } ] },
    { "name": "L1", "active": false, "components": [ { "type": "Light" } ] },
    { "name": "L2", "components": [ { "type": "Light" } ] },
    { "name": "Lights", "components": [ { "type": "LightManager",
        "Lights": [ { "ref": "L0" }, { "ref": "L1" }, { "ref": "L2" } ] } ] },
    { "name": "Story", "children": [ { "name": "Scare", "active": false }, { "name": "Blink", "active": false },
                                     { "name": "Lit", "active": false } ] })";

std::string Switch(const std::string& extra, int lightNum = 1) {
    return Prop("Switch", 2,
                R"({ "type": "MeshRenderer", "mesh": "Cube", "materials": ["Plate"] },
                   { "type": "LightSwitch", "canInteract": true, "targetRenderer": { "ref": "Switch" },
                     "OnButton": { "ref": "Switch/On" }, "OffButton": { "ref": "Switch/Off" }, "LightNum": )" +
                    std::to_string(lightNum) + ", " + extra + " }",
                0.5f, 0, R"({ "name": "On", "active": false }, { "name": "Off" })");
}

class LightSwitchTest : public testing::Room {
protected:
    void OpenSwitch(const std::string& extra = R"("CanEventCall": false)") {
        Open(std::string(kLights) + ",\n" + Switch(extra));
        sw = Get<LightSwitch>("Switch");
    }
    bool On(const std::string& path) { return Find(path)->activeSelf(); }
    bool Glows() { return sw->material() && sw->material()->IsKeywordEnabled("_EMISSION"); }
    LightSwitch* sw = nullptr;
};

TEST_F(LightSwitchTest, APressTurnsItsLightOnStopsTheGlowAndLeavesTheOffer) {
    OpenSwitch();
    EXPECT_TRUE(Glows());
    EXPECT_FALSE(world.get<engine::Render>().FindMaterial("Plate")->IsKeywordEnabled("_EMISSION"));
    ASSERT_TRUE(Offered());
    Press();
    Frames(1);
    EXPECT_TRUE(On("L1"));
    EXPECT_TRUE(On("Switch/On"));
    EXPECT_FALSE(On("Switch/Off"));
    EXPECT_TRUE(sw->lightOn());
    EXPECT_FALSE(sw->canInteract);
    EXPECT_FALSE(Glows());
    EXPECT_FLOAT_EQ(world.get<engine::Render>().ambientIntensity(), 1);  // Setlight(true) at the default 1
    EXPECT_TRUE(Logged("LightSwitch"));
    EXPECT_FALSE(ActionButton().activeSelf());
}

TEST_F(LightSwitchTest, OfflightTurnsOffEveryListedLightNotOnlyItsOwn) {
    OpenSwitch();
    sw->OnLight();
    sw->Offlight();
    for (const char* l : {"L0", "L1", "L2"}) EXPECT_FALSE(On(l)) << l;
    EXPECT_TRUE(On("Switch/Off"));
    EXPECT_FALSE(On("Switch/On"));
    EXPECT_FALSE(sw->lightOn());
    EXPECT_FLOAT_EQ(world.get<engine::Render>().ambientIntensity(), 0);
    // The glow and the offer are left for the scare trigger to restore.
    EXPECT_FALSE(sw->canInteract);
    EXPECT_FALSE(Glows());
}

TEST_F(LightSwitchTest, WashroomSwitchArmsTheScareFirstThenTheBlinkWithItsEvent) {
    OpenSwitch(R"("IsWashroomTrigger": true, "WashroomTrigger": { "ref": "Story/Scare" },
                  "BlinkTrigger": { "ref": "Story/Blink" }, "CanEventCall": true,
                  "CompleteEvent": [ { "target": { "ref": "Story/Lit" }, "component": "GameObject", "op": "SetActive", "arg": true } ])");
    sw->SetItemBtn(pick);
    EXPECT_TRUE(On("L1"));
    EXPECT_TRUE(On("Story/Scare"));
    EXPECT_FALSE(On("Story/Blink"));
    EXPECT_FALSE(On("Story/Lit"));  // the first press ends before the event

    // A scare trigger puts it back to off and usable; the next press lights it, arms the blink
    // and fires the event.
    sw->Offlight();
    sw->TurnOnEmission();
    sw->canInteract = true;
    Find("Story/Scare")->SetActive(false);
    sw->SetItemBtn(pick);
    EXPECT_TRUE(On("L1"));
    EXPECT_FALSE(On("Story/Scare"));
    EXPECT_TRUE(On("Story/Blink"));
    EXPECT_TRUE(On("Story/Lit"));
}

std::vector<std::string> SwitchErrors(engine::World& world, int lightNum) {
    std::vector<std::string> out;
    for (const auto& e : testing::CheckSceneText(
             world, testing::RoomScene(std::string(kLights) + ",\n" + Switch(R"("CanEventCall": false)", lightNum))))
        if (e.find("LightSwitch.") != std::string::npos) out.push_back(e);
    return out;
}

TEST_F(LightSwitchTest, TheSceneCheckerRejectsALightNumberOutsideTheList) {
    for (int n : {-1, 3}) {
        const auto errors = SwitchErrors(world, n);
        ASSERT_EQ(errors.size(), 1u) << n << ": " << errors[0];
        EXPECT_EQ(errors[0], "test.json: Switch: LightSwitch.LightNum " + std::to_string(n) +
                                 " is not a light of LightManager.Lights (3 listed)");
    }
    EXPECT_TRUE(SwitchErrors(world, 2).empty());
}

}  // namespace
}  // namespace game
