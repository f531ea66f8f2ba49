#pragma once
// A tappable button: tints its graphic while pressed or disabled and raises OnClick when a tap that started
// on it ends on it.

#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneComponent.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

/// A button (content name "Button").
class Button : public SceneComponent {
public:
    bool Interactable = true;
    /// The graphic it tints; defaults to a Graphic on its object.
    Ref<Graphic> TargetGraphic;
    engine::Color NormalColor{1, 1, 1, 1};
    engine::Color PressedColor{0.78f, 0.78f, 0.78f, 1};
    engine::Color DisabledColor{0.6f, 0.6f, 0.6f, 0.7f};
    engine::Event<> OnClick;

    void SetInteractable(bool interactable) { Interactable = interactable; }
    /// Interactable itself and no CanvasGroup above forbids it.
    bool IsInteractable() const;
    /// What a completed tap does: raises OnClick when interactable.
    void Click();

    /// Held down by the pointer right now.
    bool IsPressed() const { return _pressed; }
    /// The graphic the tint goes to (TargetGraphic, or a Graphic on the object).
    Graphic* Target() const;

    void OnDisable() override;
    /// Applies the tint of its state to the target graphic.
    void ApplyTint() const;
    /// The same, told whether the canvas groups above allow interaction (the UI system's layout pass).
    void ApplyTint(bool groupsInteractable) const;

private:
    friend class UiSystem;
    bool _pressed = false;
};

}  // namespace engine::ui
