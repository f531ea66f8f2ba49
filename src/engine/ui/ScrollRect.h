#pragma once
// A scroll view: a content rect moved inside a viewport rect by dragging, or set by its normalised position
// (0 = the content's left / bottom edge on the viewport's, 1 = its right / top edge on the viewport's). A
// tween animates it through the normalised position's getter and setter.

#include <glm/vec2.hpp>

#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneComponent.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

/// A scroll view (content name "ScrollRect").
///
/// The content never leaves the viewport's edges: positions are clamped to 0..1 on an axis where the content
/// is larger than the viewport; on an axis where it is not, the content sits at the viewport's left (bottom)
/// edge and position 0 is all there is. A press inside the view becomes a drag once the pointer has moved
/// DragThreshold window pixels: a button pressed under it then lets go without a click. Sliders and joysticks
/// inside keep their drags. Put a RectMask on the viewport to clip the content to it.
class ScrollRect : public SceneComponent {
public:
    /// The rect that moves. Nothing scrolls without it.
    Ref<RectTransform> Content;
    /// The rect the content is seen through; defaults to the scroll view's own rect.
    Ref<RectTransform> Viewport;
    bool Horizontal = true;
    bool Vertical = false;
    /// Window pixels a press travels before it becomes a drag.
    float DragThreshold = 10.0f;
    /// Raised with the normalised position whenever the content moved.
    engine::Event<glm::vec2> OnValueChanged;

    /// The normalised position on both axes.
    glm::vec2 NormalizedPosition() const;
    /// Moves the content to a normalised position, clamped to 0..1 on each axis.
    void SetNormalizedPosition(glm::vec2 position);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    /// Moves the content along x only (the y position stays), clamped to 0..1.
    void SetHorizontalNormalizedPosition(float position);
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    /// Moves the content along y only, clamped to 0..1.
    void SetVerticalNormalizedPosition(float position);

    /// The content's bounds in the viewport's local space (no content = the viewport's own rect).
    UiRect ContentBounds() const;
    /// The viewport's rect in its own local space.
    UiRect ViewBounds() const;

    /// A drag from a window point (pixels, y down): what the UI system calls once a press became a drag.
    void BeginDrag(glm::vec2 windowPixelsYDown);
    /// The drag reached a window point: the content follows the pointer on the enabled axes, clamped.
    void DragTo(glm::vec2 windowPixelsYDown);
    void EndDrag();
    bool IsDragging() const { return _dragging; }

    void OnDisable() override;

private:
    RectTransform* ViewRect() const;
    // Moves the content by `delta` (viewport units) on the enabled axes of `axes`, clamped.
    void MoveContent(glm::vec2 delta, glm::bvec2 axes);
    void SetAxis(int axis, float position);

    bool _dragging = false;
    glm::vec2 _dragStartLocal{0.0f};    // the pointer at the drag's start, viewport local
    glm::vec2 _dragStartContent{0.0f};  // the content's bounds' corner at the drag's start, viewport local
};

}  // namespace engine::ui
