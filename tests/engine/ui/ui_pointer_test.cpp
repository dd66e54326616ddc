// Pointer routing: what a press at a point reaches, what blocks it and what lets it through.
#include <functional>

#include "engine/input/input.h"
#include "ui_test_support.h"

namespace uitest {
namespace {

constexpr Rect kArea{860, 490, 200, 100};  // centred on the screen

// A button "Back" in the middle of the screen and, per case, something placed over it.
struct RoutingRig : UiRig {
    RoutingRig() : canvas(MakeCanvas()), back(MakeButton(canvas, "Back", kArea, &backClicks)) {}

    // A plain image over the button, drawn after it (a later sibling).
    GameObject& Cover() {
        GameObject& go = Box(canvas, "Cover", kArea);
        go.AddComponent<Image>();
        return go;
    }
    Button& FrontButton() { return MakeButton(canvas, "Front", kArea, &frontClicks); }
    CanvasGroup& GroupAround(GameObject& go) {
        GameObject& holder = Box(canvas, "Group", {0, 0, 1920, 1080});
        go.GetComponent<RectTransform>()->SetParent(holder.GetComponent<RectTransform>(), true);
        return *holder.AddComponent<CanvasGroup>();
    }

    const Vec2 centre{960, 540};
    int backClicks = 0;
    int frontClicks = 0;
    GameObject& canvas;
    Button& back;
};

TEST(UiRouting, WhatAPressReaches) {
    struct Case {
        const char* name;
        std::function<void(RoutingRig&)> setup;
        int back, front;
    };
    const Case cases[] = {
        {"nothing in front", [](RoutingRig&) {}, 1, 0},
        {"covered by an image", [](RoutingRig& t) { t.Cover(); }, 0, 0},
        {"covered by a fully transparent image", [](RoutingRig& t) { t.Cover().GetComponent<Image>()->color.a = 0; }, 0, 0},
        {"cover under a group at alpha 0", [](RoutingRig& t) { t.GroupAround(t.Cover()).alpha = 0; }, 0, 0},
        {"cover is not a raycast target", [](RoutingRig& t) { t.Cover().GetComponent<Image>()->raycastTarget = false; }, 1, 0},
        {"cover is inactive", [](RoutingRig& t) { t.Cover().SetActive(false); }, 1, 0},
        {"cover's image is disabled", [](RoutingRig& t) { t.Cover().GetComponent<Image>()->SetEnabled(false); }, 1, 0},
        {"cover under a group that does not block", [](RoutingRig& t) { t.GroupAround(t.Cover()).blocksRaycasts = false; }, 1, 0},
        {"a text label on top does not block", [](RoutingRig& t) { t.Box(t.canvas, "Label", kArea).AddComponent<Text>()->text = "Play"; }, 1, 0},
        {"front button takes it", [](RoutingRig& t) { t.FrontButton(); }, 0, 1},
        {"front button not interactable still blocks", [](RoutingRig& t) { t.FrontButton().interactable = false; }, 0, 0},
        {"front button under a non-interactable group blocks",
         [](RoutingRig& t) { t.GroupAround(t.FrontButton().gameObject()).interactable = false; }, 0, 0},
        {"front button with its component disabled: its image still blocks",
         [](RoutingRig& t) { t.FrontButton().SetEnabled(false); }, 0, 0},
        {"front button under a group at alpha 0 still clicks",
         [](RoutingRig& t) { t.GroupAround(t.FrontButton().gameObject()).alpha = 0; }, 0, 1},
        {"back under a group at alpha 0 still clicks",
         [](RoutingRig& t) { t.GroupAround(t.back.gameObject()).alpha = 0; }, 1, 0},
        {"back not interactable", [](RoutingRig& t) { t.back.interactable = false; }, 0, 0},
        {"front drawn before back is behind it",
         [](RoutingRig& t) { t.FrontButton().transform().SetAsFirstSibling(); }, 1, 0},
        {"canvas with a lower sorting order is behind",
         [](RoutingRig& t) {
             GameObject& low = t.MakeCanvas("Low", -1);
             t.Box(low, "Cover", kArea).AddComponent<Image>();
         }, 1, 0},
        {"canvas with a higher sorting order covers",
         [](RoutingRig& t) {
             GameObject& high = t.MakeCanvas("High", 1);
             t.Box(high, "Cover", kArea).AddComponent<Image>();
         }, 0, 0},
        {"cover on a disabled canvas", [](RoutingRig& t) {
             GameObject& high = t.MakeCanvas("High", 1);
             t.Box(high, "Cover", kArea).AddComponent<Image>();
             high.GetComponent<Canvas>()->SetEnabled(false);
         }, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoutingRig rig;
        c.setup(rig);
        rig.Tap(rig.centre);
        EXPECT_EQ(rig.backClicks, c.back);
        EXPECT_EQ(rig.frontClicks, c.front);
        // Raycast agrees with the routing: the top object is the back button only when it clicked.
        if (c.back) {
            EXPECT_EQ(rig.ui().Raycast(rig.centre), &rig.back.gameObject());
        }
    }
}

TEST(UiRouting, ReleaseMustEndOnThePressedWidget) {
    RoutingRig rig;
    int otherClicks = 0;
    rig.MakeButton(rig.canvas, "Other", {100, 100, 100, 100}, &otherClicks);
    UI& ui = rig.ui();

    ui.PointerDown(rig.centre);
    EXPECT_EQ(rig.back.visualState(), SelectionState::Pressed);
    ui.PointerMove({150, 150});  // dragged off: no longer shown pressed
    EXPECT_EQ(rig.back.visualState(), SelectionState::Normal);
    ui.PointerUp({150, 150});  // released over another button: neither clicks
    EXPECT_EQ(rig.backClicks, 0);
    EXPECT_EQ(otherClicks, 0);

    ui.PointerDown(rig.centre);
    ui.PointerMove({2000, 2000});
    ui.PointerMove(rig.centre);  // back over it before letting go
    ui.PointerUp(rig.centre);
    EXPECT_EQ(rig.backClicks, 1);
    EXPECT_EQ(rig.back.visualState(), SelectionState::Normal);

    // Deactivated while held: the release clicks nothing.
    ui.PointerDown(rig.centre);
    rig.back.gameObject().SetActive(false);
    rig.back.gameObject().SetActive(true);
    ui.PointerUp(rig.centre);
    EXPECT_EQ(rig.backClicks, 1);

    // A cancelled touch never clicks.
    ui.PointerDown(rig.centre, 3);
    ui.PointerCancel(3);
    ui.PointerUp(rig.centre, 3);
    EXPECT_EQ(rig.backClicks, 1);

    rig.back.interactable = false;
    EXPECT_EQ(rig.back.visualState(), SelectionState::Disabled);
}

TEST(UiRouting, TouchesAndMouseFromTheInputServiceClickAtTheUiStage) {
    RoutingRig rig;
    Input& input = rig.world->get<Input>();

    input.BeginTouch(0, rig.centre);
    EXPECT_EQ(rig.backClicks, 0);  // nothing happens between frames
    rig.world->Step(1.0f / 60);
    input.EndTouch(0, rig.centre);
    rig.world->Step(1.0f / 60);
    EXPECT_EQ(rig.backClicks, 1);

    input.SetPointer(rig.centre, true);
    rig.world->Step(1.0f / 60);
    EXPECT_EQ(rig.back.visualState(), SelectionState::Pressed);
    input.SetPointer(rig.centre, false);
    rig.world->Step(1.0f / 60);
    EXPECT_EQ(rig.backClicks, 2);

    // A touch that starts on a widget is kept from the touch controls; elsewhere it is not.
    EXPECT_TRUE(input.IsBlocked(rig.centre));
    EXPECT_FALSE(input.IsBlocked({10, 10}));
}

}  // namespace
}  // namespace uitest
