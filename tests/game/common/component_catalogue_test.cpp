// Every component type the game's scene data may name is known to the scene loader.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/scene_loader.h"
#include "tests/game/game_test_support.h"

namespace game {
namespace {

// Component types, by subsystem.
const std::vector<std::string> kComponents = {
    // Game frame.
    "Splash", "LoadingScript", "GameManager", "Activity", "ActivityManager", "EnvironmentSceneLoadManager", "Fading",
    "InstanceManager",
    // Gameplay interface.
    "UIManager",
    // Interaction and items.
    "Pick", "interactables", "Pickables", "Door", "VessaRoomsDoor", "WashroomDoor", "CupboardInteract", "Drawer",
    "LightSwitch", "KeyInteract", "TeaMaker", "PhoneInteract", "ClueShow", "MemoriesGet", "Lighter", "ChimptaPicked",
    "CrowbarPick", "ScrewDriverPick", "LockerCombination", "SafeLocker", "GunInteract", "ShootVessa", "Drag_Drop",
    // Antagonist AI.
    "AiCharacter", "AiManager", "AiSpawnPositions",
    // Camera, cutscenes and dialogue.
    "CameraManager", "CameraFocus", "MainCameraBlendController", "CameraTargetSetPlayer", "TimelineController",
    "TimelineManager", "TimelineEvents", "DialogueManager", "ShowTextManager",
    // Scripted events.
    "VessaActive", "PlayerDetectTrigger", "FuseCircuit", "SecondTimeVessaActive", "PlayerSetAfterDeath", "Obstacles",
    "DoorKnockBlink", "FurnitureDown", "StoolDown", "PictureDown", "PhoneCall", "LightBlinkTrigger", "LightOff",
    "RoomLightOff", "CustomRoomOpen", "EventTriggers", "TriggerEvents", "DelayTaskTriggers", "AnimationEventTriggers",
    "DestroyOnLoad", "DestroyOnTime", "DestroyCamera", "AddorGetRigidbody", "BowlsHandle", "CandlesLight",
    "UIGathering", "SkinMeshToMesh", "RotateTyres", "CoinsCounterManager", "FOV_Func_Handle", "GenerateColliders", "FPS",
    // Sound and light.
    "AudioManager", "LightManager", "LightEmission", "PlayerFootSteps", "SoundHandle",
    // Front end.
    "MainMenu", "SenstivityHandle", "LevelSelection",
};

// Builds one scene document in memory with an object for each listed type, reads it through the
// scene loader, and reports the types that the loader's errors call unknown. Each unknown type is
// its own failure, so one run shows the whole gap. Nothing here discovers types: a new one is
// covered only once it is added to kComponents.
TEST(ComponentCatalogue, ASceneWithOneOfEveryComponentHasNoUnknownType) {
    engine::json objects = engine::json::array();
    // The component carries nothing but its type, so no field is set from the document. For "Door"
    // this gives an object named "Door" whose one component is {"type": "Door"}.
    for (const std::string& type : kComponents)
        objects.push_back({{"name", type}, {"components", engine::json::array({{{"type", type}}})}});
    const engine::json doc = {{"scene", "Catalogue"}, {"objects", objects}};

    engine::World world(testing::GameTypes());
    engine::SceneLoader loader(world, ".");
    std::vector<std::string> errors;
    // The result is held back and not asserted at once, so that a failed read still reaches the
    // per-type messages below.
    auto scene = loader.Read(doc, "catalogue.json", errors);

    std::set<std::string> unknown;
    // This relies on the exact wording of the loader's message. The closing quote matters: without
    // it "Pick" would also match an error about "Pickables".
    for (const std::string& e : errors)
        for (const std::string& type : kComponents)
            if (e.find("unknown component type \"" + type + "\"") != std::string::npos) unknown.insert(type);
    // The set has dropped repeats, so a type is named once however many errors mention it.
    for (const std::string& type : unknown) ADD_FAILURE() << "the scene loader does not know the component type " << type;
    // Nothing else is wrong with a scene of bare components.
    EXPECT_TRUE(scene) << (errors.empty() ? std::string() : errors.front());
}

}  // namespace
}  // namespace game
