#pragma once
// A scene with an input and a UI system, and helpers that build small canvases for the UI tests.

#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Ui.h"

namespace engine::ui::testing {

class UiTest : public ::testing::Test {
protected:
    UiTest() { scene.SetService<Input>(&input); }

    /// A root canvas (reference 1080 × 1920) in a 540 × 960 window unless the test resizes it.
    SceneObject& MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        SceneObject& o = scene.CreateObject(name);
        Canvas& c = o.AddComponent<Canvas>();
        c.SortingOrder = sortingOrder;
        o.AddComponent<RectTransform>();
        return o;
    }
    /// A child with a rect: centre anchors, pivot in the middle, at `position` (canvas units) of `size`.
    SceneObject& MakeRect(SceneObject& parent, const std::string& name, glm::vec2 position, glm::vec2 size) {
        SceneObject& o = scene.CreateObject(name, &parent);
        RectTransform& r = o.AddComponent<RectTransform>();
        r.AnchoredPosition = position;
        r.SizeDelta = size;
        return o;
    }
    /// A plain image with a button.
    Button& MakeButton(SceneObject& parent, const std::string& name, glm::vec2 position, glm::vec2 size,
                       int* clicks = nullptr) {
        SceneObject& o = MakeRect(parent, name, position, size);
        o.AddComponent<Image>();
        Button& b = o.AddComponent<Button>();
        if (clicks) {
            b.OnClick.Add([clicks] { ++*clicks; });
        }
        return b;
    }

    /// Window pixels (y down) of a point given in the canvas units of a 1080 × 1920 canvas in 540 × 960.
    static glm::vec2 Screen(glm::vec2 canvas) { return {canvas.x * 0.5f, 960.0f - canvas.y * 0.5f}; }

    /// One frame of input: feed events, begin the frame, route.
    void Press(glm::vec2 windowPixels) {
        Step([&] { input.InjectPointer(windowPixels, true); });
    }
    void Move(glm::vec2 windowPixels) {
        Step([&] { input.InjectPointer(windowPixels, true); });
    }
    void ReleaseAt(glm::vec2 windowPixels) {
        Step([&] { input.InjectPointer(windowPixels, false); });
    }
    void TapAt(glm::vec2 windowPixels) {
        Step([&] {
            input.InjectPointer(windowPixels, true);
            input.InjectPointer(windowPixels, false);
        });
    }
    template <class F>
    void Step(F&& feed) {
        feed();
        input.BeginFrame();
        ui.ProcessInput();
    }
    void Step() {
        input.BeginFrame();
        ui.ProcessInput();
    }

    Scene scene;
    Input input;
    UiSystem ui{scene, &input};
};

}  // namespace engine::ui::testing
