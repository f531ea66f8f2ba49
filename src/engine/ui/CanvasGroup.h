#pragma once
// Fades and switches off a whole subtree of UI at once.

#include "engine/core/ColorTarget.h"
#include "engine/scene/SceneComponent.h"

namespace engine::ui {

/// Alpha that multiplies down the subtree, and switches for taps (content name "CanvasGroup"). Colour
/// curves drive its Alpha only.
class CanvasGroup : public SceneComponent, public IColorTarget {
public:
    float Alpha = 1.0f;
    /// False: buttons, sliders and joysticks below do not react (they still swallow taps).
    bool Interactable = true;
    /// False: the subtree lets taps through to what lies below.
    bool BlocksRaycasts = true;

    engine::Color GetAnimatedColor() const override { return {1, 1, 1, Alpha}; }
    void SetAnimatedColor(const engine::Color& color) override { Alpha = color.a; }
};

/// The product of the enabled CanvasGroup alphas on the object and its parents.
float GroupAlpha(const SceneObject& object);
/// No enabled CanvasGroup on the object or above says Interactable = false.
bool GroupsInteractable(const SceneObject& object);
/// No enabled CanvasGroup on the object or above says BlocksRaycasts = false.
bool GroupsBlockRaycasts(const SceneObject& object);

}  // namespace engine::ui
