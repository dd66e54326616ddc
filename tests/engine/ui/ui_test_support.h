#pragma once
// A fresh world with the UI types, a 1920x1080 screen (canvas units = pixels) and helpers to
// build widgets in code.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_service.h"
#include "engine/ui/ui_types.h"

namespace uitest {

using namespace engine;

// A target for wired calls.
class Probe final : public Behaviour {
public:
    int hits = 0;
    std::vector<float> values;
    void Hit() { ++hits; }
    void Take(float v) { values.push_back(v); }
    static void Describe(TypeBuilder<Probe>& t) { t.op("Hit", &Probe::Hit).op("Take", &Probe::Take); }
};

// A world with its own registry; table-driven tests make one per case.
struct UiRig {
    UiRig() {
        registerUiTypes(types);
        types.add<Probe>("Probe");
        world = std::make_unique<World>(types);
        ui().SetScreenSize({1920, 1080});
    }

    UI& ui() { return world->get<UI>(); }

    GameObject& MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        GameObject& go = world->CreateObject(name);
        go.AddComponent<RectTransform>();
        go.AddComponent<Canvas>()->sortingOrder = sortingOrder;
        return go;
    }

    // A child placed by its bottom-left corner (anchors and pivot at the parent's bottom-left).
    GameObject& Box(GameObject& parent, const std::string& name, Rect r) {
        GameObject& go = world->CreateObject(name);
        go.transform().SetParent(&parent.transform(), false);
        auto* rt = go.AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = r.min();
        rt->sizeDelta = r.size();
        return go;
    }

    Button& MakeButton(GameObject& parent, const std::string& name, Rect r, int* clicks) {
        GameObject& go = Box(parent, name, r);
        go.AddComponent<Image>();
        auto* b = go.AddComponent<Button>();
        if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
        return *b;
    }

    void Tap(Vec2 p) {
        ui().PointerDown(p);
        ui().PointerUp(p);
    }

    TypeRegistry types;
    std::unique_ptr<World> world;
};

class UiTest : public ::testing::Test, public UiRig {};

}  // namespace uitest
