#pragma once
// The base of every screen and button: an element shown and hidden through the animation controller on its
// own object (bool "IsShow"; the state "Hide" ends a hide, after which the object is deactivated).

#include "engine/anim/Animator.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneComponent.h"
#include "engine/time/Routine.h"

namespace game {

/// An element with a show/hide animation: Show activates the object and plays "Show"; Hide plays "Hide" and
/// deactivates the object once the controller has reached that state, unless it is shown again meanwhile.
class UIElement : public engine::SceneComponent {
public:
    /// The controller of the element's own object, fetched when the object is first activated.
    engine::Ref<engine::anim::Animator> Animator;

    /// Hash of the animation parameter "IsShow".
    static const int IsShow;
    static constexpr const char* IsShowStateName = "Show";
    static constexpr const char* IsHideStateName = "Hide";

    UIElement() = default;
    UIElement(const UIElement& other) : engine::SceneComponent(other) {}
    ~UIElement() override = default;

    /// true shows, false hides.
    virtual void SetShowState(bool state);
    void Show();
    void Hide();

    void Awake() override;

private:
    engine::Routine WaitForHidden(engine::Ref<engine::anim::Animator> animator);
};

}  // namespace game
