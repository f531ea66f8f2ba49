// The UI's components: graphics, canvas groups, buttons and sliders, and the content registration of them
// and of the joystick, masks, scroll views and rows.

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

#include "engine/scene/Reflection.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiLayout.h"

namespace engine::ui {

namespace {

// Walks from the object's own transform up to the root and hands each enabled group to `test`,
// including several on one object. The first false ends the walk and becomes the result; with no
// enabled group the answer is true, so UI outside any group stays interactable and tappable.
template <class F>
bool AllGroups(const SceneObject& object, F&& test) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        for (CanvasGroup* group : t->GetObject().GetComponents<CanvasGroup>()) {
            // Enabled() is asked first, so switching a group off lifts both its alpha and its
            // switches from the subtree.
            if (group->Enabled() && !test(*group)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

float GroupAlpha(const SceneObject& object) {
    float alpha = 1.0f;
    // The lambda returns true every time to keep the walk going to the root; a false would drop
    // the alphas of the groups further up.
    AllGroups(object, [&](const CanvasGroup& g) {
        // Clamping each factor keeps one group from undoing another: alphas 1.2 and 0.5 give 0.5,
        // not 0.6, and two negative ones give 0 instead of a positive product.
        alpha *= std::clamp(g.Alpha, 0.0f, 1.0f);
        return true;
    });
    return alpha;
}

bool GroupsInteractable(const SceneObject& object) {
    // One false anywhere up the chain decides; a group nearer the object cannot switch interaction
    // back on.
    return AllGroups(object, [](const CanvasGroup& g) { return g.Interactable; });
}

bool GroupsBlockRaycasts(const SceneObject& object) {
    return AllGroups(object, [](const CanvasGroup& g) { return g.BlocksRaycasts; });
}

engine::Color Graphic::EffectiveColor() const {
    engine::Color c = Multiply(Color, _tint);
    // Group alpha scales the alpha channel only and is worked out anew on each call, so a fading
    // group needs to notify no graphic. An alpha of 0.8 under groups of 0.5 and 0.5 ends at 0.2.
    c.a *= GroupAlpha(GetObject());
    return c;
}

bool Graphic::IsVisible() const {
    // A fully transparent group hides the graphic as surely as its own alpha does. The cheaper
    // active check goes first and spares inactive graphics the walk up the hierarchy.
    return IsActiveAndEnabled() && EffectiveColor().a > 0.0f;
}

void Image::SetFillAmount(float amount) {
    // NaN needs its own branch because each comparison with it is false, so std::clamp would pass
    // it through. Assigning the FillAmount field directly bypasses both guards.
    FillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

// ---------------------------------------------------------------------------------------------------------

bool Button::IsInteractable() const {
    return Interactable && Enabled() && GroupsInteractable(GetObject());
}

void Button::Click() {
    // Checked when the tap completes, so a button switched off while held down raises nothing.
    if (IsInteractable()) {
        OnClick.Invoke();
    }
}

Graphic* Button::Target() const {
    if (Graphic* g = TargetGraphic.Get()) {
        return g;
    }
    // Looked up again on each call, and null when the object has no Graphic either; callers must
    // check.
    return GetObject().GetComponent<Graphic>();
}

void Button::OnDisable() {
    // Cleared before tinting because ApplyTint reads it: where Enabled() still holds, the graphic
    // goes to NormalColor instead of staying at PressedColor.
    _pressed = false;
    ApplyTint();
}

void Button::ApplyTint() const {
    ApplyTint(GroupsInteractable(GetObject()));
}

void Button::ApplyTint(bool groupsInteractable) const {
    if (Graphic* g = Target()) {
        // The same rule as IsInteractable with the group part passed in; keep the two in step, or
        // the tint will disagree with what Click does.
        bool interactable = Interactable && Enabled() && groupsInteractable;
        // Disabled wins over pressed, so a held button that loses interaction shows DisabledColor
        // at once.
        g->SetTint(!interactable ? DisabledColor : _pressed ? PressedColor : NormalColor);
    }
}

// ---------------------------------------------------------------------------------------------------------

namespace {

bool Horizontal(SliderDirection d) {
    return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft;
}
// Reversed directions have their minimum at the right or top end, since local y grows upwards.
bool Reversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}

}  // namespace

float Slider::NormalizedValue() const {
    // Avoids dividing by zero for an empty range. An inverted range still works: MinValue 10,
    // MaxValue 0 and Value 2.5 give -7.5 / -10 = 0.75.
    if (MaxValue == MinValue) {
        return 0.0f;
    }
    return std::clamp((Value - MinValue) / (MaxValue - MinValue), 0.0f, 1.0f);
}

void Slider::SetValueWithoutNotify(float value) {
    if (std::isnan(value)) {
        return;
    }
    // std::clamp requires its low bound not to exceed the high one, so the bounds are sorted to
    // allow inverted ranges.
    float lo = std::min(MinValue, MaxValue);
    float hi = std::max(MinValue, MaxValue);
    Value = std::clamp(value, lo, hi);
    UpdateVisuals();
}

void Slider::SetValue(float value) {
    float before = Value;
    SetValueWithoutNotify(value);
    // Compares after clamping: at a maximum of 1, setting 5 on a slider already at 1 raises
    // nothing. Listeners run once Value and the visuals are up to date.
    if (Value != before) {
        OnValueChanged.Invoke(Value);
    }
}

bool Slider::IsInteractable() const {
    return Interactable && Enabled() && GroupsInteractable(GetObject());
}

// Does not ask IsInteractable; that is left to the caller.
void Slider::DragTo(glm::vec2 windowPixelsYDown) {
    auto* rect = GetObject().GetComponent<RectTransform>();
    if (!rect) {
        return;
    }
    UiRect r = rect->Rect();
    // Going into the slider's local space removes its position, rotation and scale, so the point
    // can be compared with its rect.
    glm::vec3 local = GetTransform().InverseTransformPoint(WindowToUi(GetScene(), windowPixelsYDown));
    // With r.X = -100, a width of 200 and local.x = 50, t is 150 / 200 = 0.75. A rect without
    // extent yields 0 instead of a division by zero.
    float t = Horizontal(Direction) ? (r.Width > 0 ? (local.x - r.X) / r.Width : 0.0f)
                                    : (r.Height > 0 ? (local.y - r.Y) / r.Height : 0.0f);
    t = std::clamp(t, 0.0f, 1.0f);
    if (Reversed(Direction)) {
        t = 1.0f - t;
    }
    SetNormalizedValue(t);
}

// Only anchors on the sliding axis are written; the other axis keeps its authored values.
void Slider::UpdateVisuals() {
    float t = NormalizedValue();
    int axis = Horizontal(Direction) ? 0 : 1;
    bool reversed = Reversed(Direction);
    if (RectTransform* fill = FillRect.Get()) {
        // At t = 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed.
        fill->AnchorMin[axis] = reversed ? 1.0f - t : 0.0f;
        fill->AnchorMax[axis] = reversed ? 1.0f : t;
    }
    if (RectTransform* handle = HandleRect.Get()) {
        float at = reversed ? 1.0f - t : t;
        // Equal anchors pin the handle to a point, so it moves along the axis without stretching.
        handle->AnchorMin[axis] = at;
        handle->AnchorMax[axis] = at;
    }
}

// ---------------------------------------------------------------------------------------------------------

/// Registers the authored types of this file with the reflection registry.
void RegisterComponentsTypes() {
    // The strings are the content names, spelled apart from the C++ identifiers: renaming a member
    // leaves content working as long as its string stays.
    RegisterEnum<ImageType>(
        "ImageType",
        {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}});
    RegisterEnum<FillMethod>("FillMethod", {{"Horizontal", FillMethod::Horizontal},
                                            {"Vertical", FillMethod::Vertical},
                                            {"Radial360", FillMethod::Radial360}});
    RegisterEnum<TextAlignment>("TextAlignment", {{"UpperLeft", TextAlignment::UpperLeft},
                                                  {"UpperCenter", TextAlignment::UpperCenter},
                                                  {"UpperRight", TextAlignment::UpperRight},
                                                  {"MiddleLeft", TextAlignment::MiddleLeft},
                                                  {"MiddleCenter", TextAlignment::MiddleCenter},
                                                  {"MiddleRight", TextAlignment::MiddleRight},
                                                  {"LowerLeft", TextAlignment::LowerLeft},
                                                  {"LowerCenter", TextAlignment::LowerCenter},
                                                  {"LowerRight", TextAlignment::LowerRight}});
    RegisterEnum<SliderDirection>("SliderDirection", {{"LeftToRight", SliderDirection::LeftToRight},
                                                      {"RightToLeft", SliderDirection::RightToLeft},
                                                      {"BottomToTop", SliderDirection::BottomToTop},
                                                      {"TopToBottom", SliderDirection::TopToBottom}});
    RegisterEnum<CanvasRenderMode>("CanvasRenderMode", {{"ScreenSpace", CanvasRenderMode::ScreenSpace},
                                                        {"WorldSpace", CanvasRenderMode::WorldSpace}});
    RegisterComponent<Canvas>("Canvas")
        .Field("ReferenceResolution", &Canvas::ReferenceResolution)
        .Field("MatchWidthOrHeight", &Canvas::MatchWidthOrHeight)
        .Field("SortingOrder", &Canvas::SortingOrder)
        .Field("OverrideSorting", &Canvas::OverrideSorting)
        .Field("RenderMode", &Canvas::RenderMode);
    RegisterComponent<RectTransform>("RectTransform")
        .Field("AnchorMin", &RectTransform::AnchorMin)
        .Field("AnchorMax", &RectTransform::AnchorMax)
        .Field("Pivot", &RectTransform::Pivot)
        .Field("AnchoredPosition", &RectTransform::AnchoredPosition)
        .Field("SizeDelta", &RectTransform::SizeDelta);
    RegisterComponent<CanvasGroup>("CanvasGroup")
        .Field("Alpha", &CanvasGroup::Alpha)
        .Field("Interactable", &CanvasGroup::Interactable)
        .Field("BlocksRaycasts", &CanvasGroup::BlocksRaycasts);
    RegisterComponent<Graphic>("Graphic")
        .Field("Color", &Graphic::Color)
        .Field("RaycastTarget", &Graphic::RaycastTarget);
    RegisterComponent<Image>("Image")
        .Base<Graphic>()
        .Field("Sprite", &Image::Sprite)
        .Field("Type", &Image::Type)
        .Field("FillMethod", &Image::FillMethod)
        .Field("FillOrigin", &Image::FillOrigin)
        .Field("FillClockwise", &Image::FillClockwise)
        .Field("FillAmount", &Image::FillAmount)
        .Field("PreserveAspect", &Image::PreserveAspect);
    RegisterComponent<Label>("Label")
        .Base<Graphic>()
        .Field("Text", &Label::Text)
        .Field("FontSize", &Label::FontSize)
        .Field("Bold", &Label::Bold)
        .Field("Alignment", &Label::Alignment)
        .Field("Wrap", &Label::Wrap)
        .Field("AutoSize", &Label::AutoSize)
        .Field("LineSpacing", &Label::LineSpacing)
        .Field("OutlineColor", &Label::OutlineColor)
        .Field("OutlineWidth", &Label::OutlineWidth);
    // The pressed state and OnClick are left out, so neither is an authored field.
    RegisterComponent<Button>("Button")
        .Field("Interactable", &Button::Interactable)
        .Field("TargetGraphic", &Button::TargetGraphic)
        .Field("NormalColor", &Button::NormalColor)
        .Field("PressedColor", &Button::PressedColor)
        .Field("DisabledColor", &Button::DisabledColor);
    // Value is registered as a plain member, and a write through it skips the clamping and event
    // of SetValue; NormalizedValue clamps again when reading.
    RegisterComponent<Slider>("Slider")
        .Field("MinValue", &Slider::MinValue)
        .Field("MaxValue", &Slider::MaxValue)
        .Field("Value", &Slider::Value)
        .Field("Interactable", &Slider::Interactable)
        .Field("FillRect", &Slider::FillRect)
        .Field("HandleRect", &Slider::HandleRect)
        .Field("Direction", &Slider::Direction);
    RegisterComponent<RectMask>("RectMask");
    RegisterComponent<ScrollRect>("ScrollRect")
        .Field("Content", &ScrollRect::Content)
        .Field("Viewport", &ScrollRect::Viewport)
        .Field("Horizontal", &ScrollRect::Horizontal)
        .Field("Vertical", &ScrollRect::Vertical)
        .Field("DragThreshold", &ScrollRect::DragThreshold);
    RegisterComponent<HorizontalLayoutGroup>("HorizontalLayoutGroup")
        .Field("Padding", &HorizontalLayoutGroup::Padding)
        .Field("Spacing", &HorizontalLayoutGroup::Spacing)
        .Field("ChildAlignment", &HorizontalLayoutGroup::ChildAlignment)
        .Field("ChildControlHeight", &HorizontalLayoutGroup::ChildControlHeight)
        .Field("FitWidth", &HorizontalLayoutGroup::FitWidth);
    RegisterComponent<Joystick>("Joystick")
        .Field("Background", &Joystick::Background)
        .Field("Handle", &Joystick::Handle)
        .Field("HandleRange", &Joystick::HandleRange)
        .Field("DeadZone", &Joystick::DeadZone)
        .Field("HideWhenReleased", &Joystick::HideWhenReleased);
}

}  // namespace engine::ui
