#pragma once
// The rectangle of a UI element, laid out inside its parent's rectangle by anchors, pivot, size and anchored
// position. The object's Transform holds the resulting local position, so moving the Transform (a tween)
// moves the element and shows up in AnchoredPosition. The root of a world-space canvas is the exception: its
// Transform is the game's, and its rect is SizeDelta around the pivot.
//
// "UI world space" below is window pixels (y up) for screen canvases and the scene's world space for the
// elements of a world-space canvas; the Screen* answers are for screen canvases only.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <optional>

#include "engine/render/QuadBatch.h"
#include "engine/scene/SceneComponent.h"

namespace engine::ui {

/// A rectangle in UI units: X, Y of the bottom-left corner, y up.
struct UiRect {
    float X = 0, Y = 0, Width = 0, Height = 0;

    glm::vec2 Min() const { return {X, Y}; }
    glm::vec2 Max() const { return {X + Width, Y + Height}; }
    glm::vec2 Center() const { return {X + Width * 0.5f, Y + Height * 0.5f}; }
    glm::vec2 Size() const { return {Width, Height}; }
    bool Contains(glm::vec2 p) const { return p.x >= X && p.y >= Y && p.x <= X + Width && p.y <= Y + Height; }
    bool operator==(const UiRect&) const = default;
};

/// Layout of a UI element (content name "RectTransform").
class RectTransform : public SceneComponent {
public:
    glm::vec2 AnchorMin{0.5f, 0.5f};
    glm::vec2 AnchorMax{0.5f, 0.5f};
    /// The point of the rect the element is positioned and rotated by; (0, 0) = bottom-left.
    glm::vec2 Pivot{0.5f, 0.5f};
    /// The pivot's offset from the anchor reference point, in the parent's canvas units.
    glm::vec2 AnchoredPosition{0.0f, 0.0f};
    /// The size beyond the anchors' span (the size itself when both anchors coincide).
    glm::vec2 SizeDelta{100.0f, 100.0f};

    /// The local rect: the bottom-left corner relative to the pivot, and the size.
    UiRect Rect() const;
    /// The rect's size in its own canvas units.
    glm::vec2 Size() const { return Rect().Size(); }
    /// Bottom-left, top-left, top-right, bottom-right corners in UI world space (window pixels, y up; the
    /// scene's world on a world-space canvas).
    void GetWorldCorners(glm::vec3 out[4]) const;
    /// The bounds of the world corners in window pixels, y down (X, Y = top-left).
    engine::Rect ScreenRect() const;
    /// The point (window pixels, y down) lies in the element, with its rotation and scale.
    bool ContainsScreenPoint(glm::vec2 windowPixelsYDown) const;
    /// The point (UI world space) lies in the element.
    bool ContainsWorldPoint(glm::vec2 uiWorld) const;

    /// Moves the element (and its Transform) to an anchored position.
    void SetAnchoredPosition(glm::vec2 position);
    /// Resizes the element.
    void SetSizeDelta(glm::vec2 size);
    /// Sets both anchors.
    void SetAnchors(glm::vec2 min, glm::vec2 max);

    /// The pivot in UI world space (window pixels, y up): the Transform's world position.
    glm::vec3 WorldPosition() const;
    /// The centre of the rect in UI world space.
    glm::vec3 WorldCenter() const;
    /// The pivot in window pixels, y down.
    glm::vec2 ScreenPosition() const;
    /// The rect's centre in window pixels, y down.
    glm::vec2 ScreenCenter() const;

    /// Brings the Transform and the anchored position up to date with the parent's rect (done for every
    /// element once a frame by the UI system, and by the getters above).
    void Refresh() const;
    /// Lays the element out in its parent's rect, already known, and returns its local rect (the UI
    /// system's layout pass, which walks parents before children). Not for a root canvas, which fills
    /// the window whatever its parent.
    UiRect LayOut(const UiRect& parent) const;

private:
    UiRect ParentRect() const;
    void Apply(const UiRect& parent) const;
    void ApplyInParent(const UiRect& parent) const;
    UiRect LocalRect(const UiRect& parent) const;
    mutable std::optional<glm::vec2> _writtenLocal;  // the Transform position the last layout wrote
    mutable glm::vec2 _writtenAnchored{0.0f};
};

/// The rect of an element's object in its own units: its RectTransform's, or the parent's rect for an
/// object without one (a plain grouping object), or the window for a root canvas. Null object = empty.
UiRect ElementRect(const SceneObject& object);

}  // namespace engine::ui
