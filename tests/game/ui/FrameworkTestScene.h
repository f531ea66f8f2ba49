#pragma once
// A small scene for the screen framework: an engine with the shipped show/hide and click controllers, and
// helpers that build screens and buttons by hand.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Ui.h"
#include "game/ui/framework/ActionButton.h"
#include "game/ui/framework/BaseScreen.h"
#include "support/GameModules.h"
#include "support/ShippedContent.h"

namespace game::testing {

/// A screen that counts its set-up and its events.
class CountingScreen : public BaseScreen {
public:
    void ManualStart() override {
        ++ManualStarts;
        ShowScreen.Add([this] { ++Shows; });
        HideScreen.Add([this] { ++Hides; });
    }
    int ManualStarts = 0;
    int Shows = 0;
    int Hides = 0;
};

class FrameworkScene : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<game::testing_support::GameEngine>();
        engine->GetAssets().LoadDocuments({engine::testing_support::ShippedDocument("anim/ui_element"),
                                           engine::testing_support::ShippedDocument("anim/ui_button")});
    }

    engine::Scene& Scene() { return engine->GetScene(); }

    engine::anim::Animator& AddAnimator(engine::SceneObject& object, const std::string& controller) {
        auto& animator = object.AddComponent<engine::anim::Animator>();
        animator.Controller = engine::AssetRef<engine::anim::AnimatorController>(
            controller, &engine->GetAssets().Get<engine::anim::AnimatorController>(controller));
        animator.UpdateMode = engine::anim::AnimatorUpdateMode::UnscaledTime;
        return animator;
    }

    /// A screen object with its show/hide controller, under `parent` (the scene root when null).
    template <class T = CountingScreen>
    T& MakeScreen(const std::string& name, engine::SceneObject* parent = nullptr) {
        engine::SceneObject& object = Scene().CreateObject(name, parent);
        object.AddComponent<engine::ui::RectTransform>();
        AddAnimator(object, "anim/ui_element");
        return object.AddComponent<T>();
    }

    /// A button object: image, engine button, click controller and the ActionButton of type T.
    template <class T = ActionButton>
    T& MakeButton(const std::string& name = "Button", engine::SceneObject* parent = nullptr) {
        engine::SceneObject& object = Scene().CreateObject(name, parent);
        object.AddComponent<engine::ui::RectTransform>();
        object.AddComponent<engine::ui::Image>();
        object.AddComponent<engine::ui::Button>();
        AddAnimator(object, "anim/ui_button");
        return object.AddComponent<T>();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine->Frame(1.0 / 60.0);
        }
    }

    std::unique_ptr<engine::Engine> engine;
};

}  // namespace game::testing
