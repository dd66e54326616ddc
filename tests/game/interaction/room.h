#pragma once
// A bare room for the detector and the props: the player at the origin looking along +z with
// the camera at eye level 0, the HUD widgets the detector and the props write, the audio
// manager with short clips, and the hold position 1 unit up and ahead. Props go in `props`
// (JSON objects, comma-separated). Props' colliders are on layer 6, walls on layer 8.
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/math.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/interaction/pick.h"
#include <gtest/gtest.h>

#include "tests/game/game_test_support.h"

namespace game::testing {

inline std::string RoomScene(const std::string& props) {
    return R"({
  "scene": "Room",
  "sprites": { "dot": [8, 8], "ring": [32, 32] },
  "objects": [
    { "name": "Player",
      "components": [ { "type": "Pick", "mainCamera": { "ref": "Player/Camera", "component": "Camera" },
                        "detectLayer": [6], "obstacleLayer": [8],
                        "NameTxt": { "ref": "HUD/Name" }, "crosshair": { "ref": "HUD/Crosshair" },
                        "DetectedCrossImage": "ring" } ],
      "children": [ { "name": "Camera", "components": [ { "type": "Camera" } ],
                      "children": [ { "name": "Hold", "transform": { "position": [0, 1, 1] } } ] } ] },
    { "name": "Cameras", "components": [ { "type": "CameraManager", "HoldPos": { "ref": "Player/Camera/Hold" } } ] },
    { "name": "Audio", "components": [ { "type": "AudioSource" },
        { "type": "AudioManager",
          "Clip_1": { "ref": "Audio", "component": "AudioSource" },
          "sounds": [ { "soundID": "DoorOpen", "audioClip": "DoorOpen" }, { "soundID": "DoorClose", "audioClip": "DoorClose" },
                      { "soundID": "DoorHandle", "audioClip": "DoorHandle" }, { "soundID": "DrawerOpen", "audioClip": "DrawerOpen" },
                      { "soundID": "Pick", "audioClip": "Pick" } ] } ] },
    { "name": "HUD", "components": [ { "type": "RectTransform" }, { "type": "Canvas", "referenceResolution": [960, 540] } ],
      "children": [
        { "name": "Action", "active": false,
          "components": [ { "type": "RectTransform", "sizeDelta": [100, 100] }, { "type": "Image" },
                          { "type": "Button", "onClick": [ { "target": { "ref": "HUD/Wired" }, "component": "Text",
                                                             "op": "SetText", "arg": "wired" } ] } ] },
        { "name": "Wired", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] },
        { "name": "Crosshair", "components": [ { "type": "RectTransform" }, { "type": "Image", "sprite": "dot" } ] },
        { "name": "Name", "components": [ { "type": "RectTransform" }, { "type": "Text", "text": "stale" } ] },
        { "name": "Info", "active": false, "components": [ { "type": "RectTransform" } ],
          "children": [ { "name": "Line", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] } ] },
        { "name": "Lighter", "active": false,
          "components": [ { "type": "RectTransform", "sizeDelta": [80, 80] }, { "type": "Image" }, { "type": "Button" } ] } ] },
    { "name": "UIManager", "components": [ { "type": "UIManager", "actionButton": { "ref": "HUD/Action" },
        "InfoBg": { "ref": "HUD/Info" }, "InfoText": { "ref": "HUD/Info/Line" },
        "LighterButton": { "ref": "HUD/Lighter" } } ] })" +
           (props.empty() ? std::string() : ",\n" + props) + "\n  ] }";
}

class Room : public GameWorld {
protected:
    // Loads the room with `props` and runs its first frame.
    void Open(const std::string& props) {
        for (const char* clip : {"DoorOpen", "DoorClose", "DoorHandle", "DrawerOpen", "Pick"})
            world.get<engine::Audio>().RegisterClip(engine::AudioClips::Generate(clip, 0.05));
        world.log().EnableTrace("sound");
        Load(RoomScene(props));
        pick = Get<Pick>("Player");
        Frames(1);
    }
    engine::GameObject& ActionButton() { return *Find("HUD/Action"); }
    void Press() { Get<engine::Button>("HUD/Action")->onClick.Invoke(); }
    std::string Crosshair() { return Get<engine::Image>("HUD/Crosshair")->sprite; }
    // The HUD shows a prop: the button up and the detected crosshair.
    bool Offered() { return ActionButton().activeSelf() && Crosshair() == "ring"; }
    // The HUD cleared: button hidden, default crosshair, name line empty.
    bool Cleared() {
        return !ActionButton().activeSelf() && Crosshair() == "dot" && Get<engine::Text>("HUD/Name")->text.empty();
    }
    // Turns the player (and the camera on it) to face the heading, in degrees about y.
    void Face(float yaw) { Find("Player")->transform().SetRotation(engine::math::Euler(0, yaw, 0)); }
    int Sounds(const std::string& clip) {
        int n = 0;
        for (const auto& e : world.log().entries())
            if (e.level == "sound" && e.text.rfind(clip + " on", 0) == 0) ++n;
        return n;
    }
    int Logs(const std::string& text) {
        int n = 0;
        for (const auto& e : world.log().entries())
            if (e.text == text) ++n;
        return n;
    }

    Pick* pick = nullptr;
};

// A prop whose pivot is at (x, 0, z), with a box collider on layer 6 and the given components.
inline std::string Prop(const std::string& name, float z, const std::string& components, float size = 0.5f,
                        float x = 0, const std::string& children = "") {
    return R"({ "name": ")" + name + R"(", "layer": 6, "transform": { "position": [)" + std::to_string(x) + ", 0, " +
           std::to_string(z) + R"(] }, "components": [ { "type": "BoxCollider", "size": [)" + std::to_string(size) +
           ", " + std::to_string(size) + ", " + std::to_string(size) + "] }" +
           (components.empty() ? std::string() : ", " + components) + " ]" +
           (children.empty() ? std::string() : R"(, "children": [ )" + children + " ]") + " }";
}

// A wall across the view at depth z, on the obstacle layer only.
inline std::string Wall(const std::string& name, float z) {
    return R"({ "name": ")" + name + R"(", "layer": 8, "transform": { "position": [0, 0, )" + std::to_string(z) +
           R"(] }, "components": [ { "type": "BoxCollider", "size": [4, 4, 0.02] } ] })";
}

}  // namespace game::testing
