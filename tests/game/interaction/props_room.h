/*
 * Builds a whole scene as JSON text around the props a test supplies, then loads it and steps it
 * once. PropsScene only produces the string; PropsRoom::Open prepares the sound side, loads the
 * string, keeps the Player's Pick and runs a frame, so a test can check the offer straight after
 * Open. The scene's parts refer to each other by object path, so renaming an object means changing
 * each ref to it and the paths the tests read. The action and lighter buttons and the panels start
 * inactive, so finding one active means something turned it on.
 */
#pragma once
// The room of the detector tests with the HUD panels, sounds and managers the props, the tools
// and the safe use: info, acquired-item, clue, memory and locker panels, a camera brain beside
// the detector's camera, a carried lighter with its flame, and a timeline manager.
#include <string>

#include "room.h"

namespace game::testing {

// `props` is spliced in as the last entries of "objects": one or more JSON objects separated by
// commas, with no comma before the first or after the last. The joining comma is added here, and
// only when `props` is not empty, because JSON allows no trailing comma.
inline std::string PropsScene(const std::string& props) {
    // Each soundID below has the same name as its audioClip and as a clip that Open registers, so
    // a new sound needs an entry here and in Open's list. Clip_1 and Clip_2 refer to two separate
    // AudioSource components, one on Audio itself and one on its child Fx2. The locker's Left and
    // Right buttons are 240 units apart and 80 wide, so they do not overlap.
    return R"({
  "scene": "Props",
  "sprites": { "dot": [8, 8], "ring": [32, 32] },
  "objects": [
    { "name": "Player",
      "components": [ { "type": "Pick", "mainCamera": { "ref": "Player/Camera", "component": "Camera" },
                        "detectLayer": [6], "obstacleLayer": [8],
                        "NameTxt": { "ref": "HUD/Name" }, "crosshair": { "ref": "HUD/Crosshair" },
                        "DetectedCrossImage": "ring" } ],
      "children": [ { "name": "Camera", "components": [ { "type": "Camera" } ],
                      "children": [ { "name": "Hold", "transform": { "position": [0, 1, 1] },
                                      "children": [ { "name": "Flame", "active": false,
                                                      "components": [ { "type": "Light", "intensity": 2 } ] } ] } ] } ] },
    { "name": "MainCamera", "components": [ { "type": "Camera" }, { "type": "CameraBrain" } ] },
    { "name": "GameplayCam", "components": [ { "type": "VirtualCamera" } ] },
    { "name": "Cameras", "components": [ { "type": "CameraManager", "HoldPos": { "ref": "Player/Camera/Hold" },
                                           "CameraBrain": { "ref": "MainCamera" } } ] },
    { "name": "GameManager", "components": [ { "type": "GameManager", "lighter": { "ref": "Player/Camera/Hold/Flame" } } ] },
    { "name": "TimelineManager", "components": [ { "type": "TimelineManager" } ] },
    { "name": "Audio", "components": [ { "type": "AudioSource" },
        { "type": "AudioManager",
          "Clip_1": { "ref": "Audio", "component": "AudioSource" }, "Clip_2": { "ref": "Audio/Fx2" },
          "sounds": [ { "soundID": "Pick", "audioClip": "Pick" }, { "soundID": "Clue", "audioClip": "Clue" },
                      { "soundID": "CattleMove", "audioClip": "CattleMove" },
                      { "soundID": "Phonewispering", "audioClip": "Phonewispering" },
                      { "soundID": "CallEnd", "audioClip": "CallEnd" },
                      { "soundID": "SafeLockerOpen", "audioClip": "SafeLockerOpen" },
                      { "soundID": "WrongStepSafe", "audioClip": "WrongStepSafe" },
                      { "soundID": "SafeOpen", "audioClip": "SafeOpen" } ] } ],
      "children": [ { "name": "Fx2", "components": [ { "type": "AudioSource" } ] } ] },
    { "name": "HUD", "components": [ { "type": "RectTransform" }, { "type": "Canvas", "referenceResolution": [960, 540] },
                                     { "type": "CanvasGroup" } ],
      "children": [
        { "name": "Action", "active": false,
          "components": [ { "type": "RectTransform", "sizeDelta": [100, 100] }, { "type": "Image" }, { "type": "Button" } ] },
        { "name": "Crosshair", "components": [ { "type": "RectTransform" }, { "type": "Image", "sprite": "dot" } ] },
        { "name": "Name", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] },
        { "name": "Lighter", "active": false,
          "components": [ { "type": "RectTransform", "sizeDelta": [80, 80] }, { "type": "Image" }, { "type": "Button" } ] },
        { "name": "Info", "active": false, "components": [ { "type": "RectTransform" } ],
          "children": [ { "name": "Line", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] } ] },
        { "name": "Acquired", "active": false, "components": [ { "type": "RectTransform" } ],
          "children": [ { "name": "Line", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] } ] },
        { "name": "Clue", "active": false, "components": [ { "type": "RectTransform" } ],
          "children": [ { "name": "Line", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] } ] },
        { "name": "OtherClue", "active": false, "components": [ { "type": "RectTransform" } ] },
        { "name": "LockerClue", "active": false, "components": [ { "type": "RectTransform" } ] },
        { "name": "Memory", "active": false, "components": [ { "type": "RectTransform" } ],
          "children": [ { "name": "Line", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] } ] },
        { "name": "Locker", "active": false, "components": [ { "type": "RectTransform" } ],
          "children": [
            { "name": "Left", "components": [ { "type": "RectTransform", "anchoredPosition": [-120, 0], "sizeDelta": [80, 80] },
                                              { "type": "Image" }, { "type": "Button" } ] },
            { "name": "Right", "components": [ { "type": "RectTransform", "anchoredPosition": [120, 0], "sizeDelta": [80, 80] },
                                               { "type": "Image" }, { "type": "Button" } ] },
            { "name": "Feedback", "active": false, "components": [ { "type": "RectTransform" }, { "type": "Text" } ] },
            { "name": "Count", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] } ] } ] },
    { "name": "UIManager", "components": [ { "type": "UIManager", "_canvasGroup": { "ref": "HUD" },
        "actionButton": { "ref": "HUD/Action" }, "LighterButton": { "ref": "HUD/Lighter" },
        "InfoBg": { "ref": "HUD/Info" }, "InfoText": { "ref": "HUD/Info/Line" },
        "AcquiredBg": { "ref": "HUD/Acquired" }, "AcquiredText": { "ref": "HUD/Acquired/Line" },
        "CluePanel": { "ref": "HUD/Clue" }, "ClueText": { "ref": "HUD/Clue/Line" },
        "OtherClue": { "ref": "HUD/OtherClue" }, "LockerClue": { "ref": "HUD/LockerClue" },
        "MemoryTellerBg": { "ref": "HUD/Memory" }, "MemoryTellerText": { "ref": "HUD/Memory/Line" },
        "LockerUI": { "ref": "HUD/Locker" }, "LeftRotate": { "ref": "HUD/Locker/Left" },
        "RightRotate": { "ref": "HUD/Locker/Right" } } ] })" +
           (props.empty() ? std::string() : ",\n" + props) + "\n  ] }";
}

// Fixture base for tests that need the fuller scene. Its Open takes the place of the one in Room
// for classes derived from it, while helpers such as Press, Frames and Offered still come from
// Room.
class PropsRoom : public Room {
protected:
    // Loads the room with `props` and runs its first frame.
    void Open(const std::string& props) {
        // The clips are generated in code, so the tests need no sound files. They are registered
        // before the scene is loaded, so the names its "sounds" list uses already exist by then.
        for (const char* clip : {"Pick", "Clue", "CattleMove", "Phonewispering", "CallEnd", "SafeLockerOpen",
                                 "WrongStepSafe", "SafeOpen"})
            world.get<engine::Audio>().RegisterClip(engine::AudioClips::Generate(clip, 0.05));
        // Tracing goes on before the load, so sounds played during the load or in the first frame
        // are covered too.
        world.log().EnableTrace("sound");
        Load(PropsScene(props));
        // The Player exists only once the scene is loaded, so this cannot move above Load.
        pick = Get<Pick>("Player");
        // This frame gives the detector its first look, which is why tests can assert Offered()
        // with no step of their own.
        Frames(1);
    }
    // Reads the object's own flag, not its parents': HUD/Info/Line reports true even while
    // HUD/Info is hidden, so ask about the panel itself. The path must exist, since the result of
    // Find is used unchecked.
    bool Active(const std::string& path) { return Find(path)->activeSelf(); }
    // Gives the text alone and says nothing about whether it is on screen; pair it with Active on
    // the panel. The object must exist and carry a Text.
    std::string TextOf(const std::string& path) { return Get<engine::Text>(path)->text; }
};

}  // namespace game::testing
