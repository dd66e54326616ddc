// Widgets from scene data: wired calls beside code listeners, scripted clicks, dumped state and
// the draw list.
#include "engine/ui/ui_click.h"
#include "ui_test_support.h"

namespace uitest {
namespace {

// The menu scene below is loaded into a fresh world for each test, which then reaches its widgets
// by path. Clicks, slider values, read-only state and the draw list are checked against the
// numbers in this text, so a change to a position, colour or value here has to be carried into the
// expectations. Sibling order matters too: Fader stands last under the canvas and stretches over
// all of it, so it lies on top of the other widgets. A test that needs a click to reach Play must
// first switch Fader off or stop it blocking raycasts. Probe is the target of the wired calls and
// counts what arrives.
const char* kMenu = R"({
  "scene": "Menu",
  "objects": [
    { "id": "probe", "name": "Probe", "components": [{ "type": "Probe" }] },
    { "name": "Canvas", "components": [{ "type": "RectTransform" }, { "type": "Canvas", "referenceResolution": [960, 540] }],
      "children": [
        { "name": "Play", "components": [
            { "type": "RectTransform", "anchoredPosition": [0, 100], "sizeDelta": [200, 60] },
            { "type": "Image", "color": [0.5, 0.5, 1, 1] },
            { "type": "Button", "onClick": [{ "target": { "ref": "probe" }, "component": "Probe", "op": "Hit" }] } ],
          "children": [
            { "name": "Label", "components": [
                { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                { "type": "Text", "text": "Play", "fontSize": 20, "alignment": "MiddleCenter" } ] } ] },
        { "name": "Volume", "components": [
            { "type": "RectTransform", "anchoredPosition": [0, -100], "sizeDelta": [300, 20] },
            { "type": "Image" },
            { "type": "Slider", "minValue": 0, "maxValue": 10, "wholeNumbers": true, "value": 12.4,
              "onValueChanged": [{ "target": { "ref": "probe" }, "component": "Probe", "op": "Take" }] } ] },
        { "name": "Hidden", "active": false, "components": [
            { "type": "RectTransform" }, { "type": "Image" }, { "type": "Button" } ] },
        { "name": "Ghost", "components": [
            { "type": "RectTransform", "anchoredPosition": [300, 0] }, { "type": "CanvasGroup", "blocksRaycasts": false } ],
          "children": [{ "name": "Button", "components": [{ "type": "RectTransform" }, { "type": "Image" }, { "type": "Button" }] }] },
        { "name": "Fader", "components": [
            { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
            { "type": "CanvasGroup", "alpha": 0 }, { "type": "Image", "color": [0, 0, 0, 1] } ] } ] } ] })";

class MenuTest : public UiTest {
protected:
    // Failures are reported with ADD_FAILURE because the fatal ASSERT_ macros return from the
    // function and cannot be used in a constructor.
    MenuTest() {
        // Replaces the 1920x1080 set by the rig. With the screen equal to the canvas's reference
        // resolution the scale is 1, and the pixel positions in the tests follow directly from the
        // scene text.
        ui().SetScreenSize({960, 540});
        auto r = world->scenes().LoadSceneFromText(kMenu, "menu.json");
        if (!r) ADD_FAILURE() << (r.errors.empty() ? "load failed" : r.errors[0]);
        probe = world->FindObjectOfType<Probe>();
        play = Find("Canvas/Play")->GetComponent<Button>();
        volume = Find("Canvas/Volume")->GetComponent<Slider>();
        fader = Find("Canvas/Fader");
    }
    GameObject* Find(const char* path) {
        GameObject* go = world->FindPath(path);
        if (!go) ADD_FAILURE() << "no object " << path;
        return go;
    }
    Probe* probe = nullptr;
    Button* play = nullptr;
    Slider* volume = nullptr;
    GameObject* fader = nullptr;
};

TEST_F(MenuTest, WiredCallsStayWhenCodeListenersAreReplaced) {
    // Left active, the fader would take the press and the button would never fire.
    fader->SetActive(false);
    std::vector<std::string> order;
    // Registering from code first removes what code registered before; the wired call stays first.
    for (const char* name : {"first", "second"}) {
        play->onClick.RemoveAllListeners();
        // The text pairs the listener's name with the hit count it sees. "second@1" therefore
        // proves that the wired Hit ran before it; the other order would give "second@0". The name
        // is captured by value because the loop variable changes.
        play->onClick.AddListener([&order, name, this] { order.push_back(std::string(name) + "@" + std::to_string(probe->hits)); });
    }
    EXPECT_EQ(ClickWidget(*world, play->gameObject()), "");
    EXPECT_EQ(probe->hits, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"second@1"}));

    volume->onValueChanged.RemoveAllListeners();
    // The slider starts at 10 and takes whole numbers, so 3.4 is stored as 3. The wired Take
    // receives the rounded value, even though the code listeners were just cleared.
    volume->SetValue(3.4f);
    EXPECT_EQ(probe->values, (std::vector<float>{3}));
}

TEST_F(MenuTest, SceneValueIsBroughtIntoRangeWithoutNotifying) {
    // The scene asks for 12.4 with a maximum of 10.
    EXPECT_FLOAT_EQ(volume->value(), 10);
    // Take is wired to onValueChanged in the scene, so a notification during loading would have
    // left an entry here.
    EXPECT_TRUE(probe->values.empty());
}

TEST_F(MenuTest, ScriptedClickIsRoutedLikeATouch) {
    // The transparent fader covers the whole screen and takes the press.
    std::string why = ClickWidget(*world, play->gameObject());
    EXPECT_NE(why.find("covered by Canvas/Fader"), std::string::npos) << why;
    EXPECT_EQ(probe->hits, 0);

    fader->GetComponent<CanvasGroup>()->blocksRaycasts = false;
    // The hit count is the running total on the one probe, not the hits of a single case. The two
    // refused clicks therefore repeat the 2 reached by the cases before them, and reordering the
    // rows changes the numbers.
    struct Case { const char* path; std::string expect; int hits; };
    const Case cases[] = {
        {"Canvas/Play", "", 1},
        {"Canvas/Play/Label", "", 2},  // a child of the button: its press bubbles up to it
        {"Canvas/Hidden", "not active", 2},
        {"Canvas/Ghost/Button", "takes no pointer events", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        why = ClickWidget(*world, *Find(c.path));
        // A successful click needs an exact comparison: searching for an empty string succeeds in
        // any text, so the branch below would accept every error message.
        if (c.expect.empty()) {
            EXPECT_EQ(why, "");
        } else {
            EXPECT_NE(why.find(c.expect), std::string::npos) << why;
        }
        EXPECT_EQ(probe->hits, c.hits);
    }
    // Pressed but not reacting: an empty answer and no click.
    play->interactable = false;
    EXPECT_EQ(ClickWidget(*world, play->gameObject()), "");
    EXPECT_EQ(probe->hits, 2);
}

TEST_F(MenuTest, StateIsDumpedThroughTheRegistry) {
    // Looks the field up by name and lets its own writer turn it into JSON. The field may be
    // declared by a base type, so the component is first upcast to the owner that FindField
    // reports. An unknown field fails the expectation and yields null JSON instead of calling
    // through a null pointer.
    auto dump = [&](const Component& c, const char* field) {
        const TypeInfo* owner = nullptr;
        const FieldInfo* f = c.type()->FindField(field, &owner);
        EXPECT_TRUE(f && f->readOnly) << field;
        return f ? f->write(owner->upcast(const_cast<Component&>(c)), types) : json();
    };
    // Screen 960x540 against a 960x540 reference: canvas units are pixels.
    EXPECT_EQ(dump(*play->GetComponent<RectTransform>(), "screenRect"), json::array({380, 340, 200, 60}));
    EXPECT_EQ(dump(*play, "visualState"), "Normal");
    play->interactable = false;
    EXPECT_EQ(dump(*play, "visualState"), "Disabled");
    EXPECT_EQ(dump(*volume, "normalizedValue"), 1.0);
    EXPECT_EQ(dump(*Find("Canvas")->GetComponent<Canvas>(), "scaleFactor"), 1.0);

    // State cannot be set from scene data.
    auto r = world->scenes().LoadSceneFromText(
        R"({"scene": "S", "objects": [{"name": "X", "components": [{"type": "RectTransform", "screenRect": [0, 0, 1, 1]}]}]})",
        "s.json", LoadMode::Additive);
    // Naming a read-only field makes the load itself report failure.
    EXPECT_FALSE(r);
}

TEST_F(MenuTest, DrawListIsBackToFrontWithGroupAlphaAndButtonTint) {
    // Any alpha above 0 would do to bring the fader into the list; 0.25 also gives the check on
    // item 4 a distinct number.
    fader->GetComponent<CanvasGroup>()->alpha = 0.25f;
    play->interactable = false;
    const auto draw = ui().DrawList();
    ASSERT_EQ(draw.size(), 1u);
    std::vector<std::string> names;
    for (const auto& item : draw[0].items) names.push_back(item.object->name());
    // Hidden is inactive; the ghost button is drawn (only pointer events pass through it).
    EXPECT_EQ(names, (std::vector<std::string>{"Play", "Label", "Volume", "Button", "Fader"}));

    const UiDrawItem& playItem = draw[0].items[0];
    EXPECT_EQ(playItem.kind, UiDrawItem::Kind::Image);
    EXPECT_EQ(playItem.rect, Rect(380, 340, 200, 60));
    // The image's own 0.5 is multiplied by the tint, giving about 0.392. Its alpha of 1 becomes
    // 0.502 in the same way.
    EXPECT_NEAR(playItem.color.r, 0.5f * 0.784f, 1e-4f);  // disabled tint
    EXPECT_NEAR(playItem.color.a, 0.502f, 1e-4f);
    const UiDrawItem& label = draw[0].items[1];
    EXPECT_EQ(label.kind, UiDrawItem::Kind::Text);
    EXPECT_EQ(label.text, "Play");
    EXPECT_EQ(label.alignment, TextAnchor::MiddleCenter);
    EXPECT_FLOAT_EQ(label.fontSize, 20);
    // The label's anchors span its parent and its sizeDelta is zero, so it fills the button
    // exactly.
    EXPECT_EQ(label.rect, playItem.rect);
    EXPECT_FLOAT_EQ(draw[0].items[4].color.a, 0.25f);

    // At alpha 0 the fader has nothing to draw, yet it still takes the press.
    fader->GetComponent<CanvasGroup>()->alpha = 0;
    EXPECT_EQ(ui().DrawList()[0].items.size(), 4u);
    // The point is the centre of Play, so the button would be the answer if the fader let the
    // pointer through.
    EXPECT_EQ(ui().Raycast({480, 370}), fader);
}

}  // namespace
}  // namespace uitest
