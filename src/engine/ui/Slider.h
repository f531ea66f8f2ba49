#pragma once
// A value between MinValue and MaxValue picked by dragging along the slider's rect.

#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneComponent.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

/// A slider (content name "Slider"). The fill rect's anchors stretch to the value, the handle's anchors sit
/// at it.
class Slider : public SceneComponent {
public:
    float MinValue = 0.0f;
    float MaxValue = 1.0f;
    float Value = 0.0f;
    bool Interactable = true;
    Ref<RectTransform> FillRect;
    Ref<RectTransform> HandleRect;
    SliderDirection Direction = SliderDirection::LeftToRight;
    engine::Event<float> OnValueChanged;

    /// Clamps and sets the value; raises OnValueChanged inside the call only when the value changed.
    void SetValue(float value);
    /// Clamps and sets the value without raising OnValueChanged.
    void SetValueWithoutNotify(float value);
    float GetValue() const { return Value; }
    /// The value as 0..1 between MinValue and MaxValue.
    float NormalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(MinValue + (MaxValue - MinValue) * t); }
    /// Interactable itself and no CanvasGroup above forbids it.
    bool IsInteractable() const;

    /// Sets the value from a pointer at a window position (y down), as a drag does.
    void DragTo(glm::vec2 windowPixelsYDown);
    /// Moves the fill and handle rects to the value.
    void UpdateVisuals();

    void Start() override { UpdateVisuals(); }
};

}  // namespace engine::ui
