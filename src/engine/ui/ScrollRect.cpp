/*
 * Scrolls a content rect under a viewport by measuring both in the viewport's local space and
 * shifting the content's anchored position. Setting a position and dragging both work out a wanted
 * lower-left corner and hand the difference to MoveContent, which clamps it, applies it and raises
 * OnValueChanged. No scroll position is stored: it is measured from the two rects on each call.
 * BeginDrag must come before DragTo, which does nothing otherwise.
 */
#include "engine/ui/ScrollRect.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UiLayout.h"

namespace engine::ui {

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* view = Viewport.Get()) {
        return view;
    }
    return GetObject().GetComponent<RectTransform>();
}

UiRect ScrollRect::ViewBounds() const {
    const RectTransform* view = ViewRect();
    return view ? view->Rect() : UiRect{};
}

UiRect ScrollRect::ContentBounds() const {
    const RectTransform* content = Content.Get();
    const RectTransform* view = ViewRect();
    if (!content || !view) {
        return ViewBounds();
    }
    glm::vec3 corners[4];
    content->GetWorldCorners(corners);
    const Transform& viewTransform = view->GetTransform();
    // The bounds start inverted so that the first corner sets both; taking all four gives the
    // enclosing box even when the content is rotated against the viewport.
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const glm::vec3& corner : corners) {
        glm::vec2 p(viewTransform.InverseTransformPoint(corner));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

glm::vec2 ScrollRect::NormalizedPosition() const {
    UiRect view = ViewBounds();
    UiRect content = ContentBounds();
    glm::vec2 position(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        float span = content.Size()[axis] - view.Size()[axis];
        // With a viewport 300 wide from x = 0 and content 600 wide from x = -150, the span is 300
        // and the position 0.5. Content that fits has no span to divide by and stays at 0.
        if (span > 1e-4f) {
            position[axis] = (view.Min()[axis] - content.Min()[axis]) / span;
        }
    }
    return position;
}

void ScrollRect::MoveContent(glm::vec2 delta, glm::bvec2 axes) {
    RectTransform* content = Content.Get();
    RectTransform* view = ViewRect();
    if (!content || !view) {
        return;
    }
    UiRect viewRect = ViewBounds();
    UiRect bounds = ContentBounds();
    glm::vec2 move(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        if (!axes[axis]) {
            continue;
        }
        float span = bounds.Size()[axis] - viewRect.Size()[axis];
        // Content 600 wide in a viewport 300 wide from x = 0 may have its left edge from -300 to
        // 0. When it fits, both limits meet at the viewport's edge, so even a zero delta can snap
        // it there.
        float lo = viewRect.Min()[axis] - std::max(span, 0.0f);  // the content's lowest corner
        float hi = viewRect.Min()[axis];
        float wanted = std::clamp(bounds.Min()[axis] + delta[axis], lo, hi);
        move[axis] = wanted - bounds.Min()[axis];
    }
    if (move == glm::vec2(0.0f)) {
        return;
    }
    // The move in the viewport's units, as the content's parent sees it.
    const Transform& viewTransform = view->GetTransform();
    // Two points are converted and subtracted because a move is a difference: the transforms'
    // offsets cancel and only rotation and scale remain.
    glm::vec3 from = viewTransform.TransformPoint({0, 0, 0});
    glm::vec3 to = viewTransform.TransformPoint({move.x, move.y, 0});
    glm::vec2 inParent = move;
    if (const Transform* parent = content->GetTransform().Parent()) {
        inParent = glm::vec2(parent->InverseTransformPoint(to) - parent->InverseTransformPoint(from));
    }
    content->SetAnchoredPosition(content->AnchoredPosition + inParent);
    OnValueChanged.Invoke(NormalizedPosition());
}

void ScrollRect::SetAxis(int axis, float position) {
    // A NaN would pass through std::clamp and end up in the content's position.
    if (std::isnan(position)) {
        return;
    }
    UiRect view = ViewBounds();
    UiRect content = ContentBounds();
    float span = std::max(content.Size()[axis] - view.Size()[axis], 0.0f);
    float wanted = view.Min()[axis] - std::clamp(position, 0.0f, 1.0f) * span;
    glm::vec2 delta(0.0f);
    delta[axis] = wanted - content.Min()[axis];
    glm::bvec2 axes(false);
    axes[axis] = true;
    MoveContent(delta, axes);
}

void ScrollRect::SetNormalizedPosition(glm::vec2 position) {
    SetAxis(0, position.x);
    SetAxis(1, position.y);
}

void ScrollRect::SetHorizontalNormalizedPosition(float position) {
    SetAxis(0, position);
}

void ScrollRect::SetVerticalNormalizedPosition(float position) {
    SetAxis(1, position);
}

void ScrollRect::BeginDrag(glm::vec2 windowPixelsYDown) {
    const RectTransform* view = ViewRect();
    if (!view || !Content.Get()) {
        return;
    }
    _dragging = true;
    _dragStartLocal =
        glm::vec2(view->GetTransform().InverseTransformPoint(WindowToUi(GetScene(), windowPixelsYDown)));
    _dragStartContent = ContentBounds().Min();
}

void ScrollRect::DragTo(glm::vec2 windowPixelsYDown) {
    const RectTransform* view = ViewRect();
    if (!_dragging || !view) {
        return;
    }
    glm::vec2 local(view->GetTransform().InverseTransformPoint(WindowToUi(GetScene(), windowPixelsYDown)));
    // Measured from the drag's start, not from the last event, so after the pointer overshoots a
    // clamped edge the content waits until it has come back.
    glm::vec2 wanted = _dragStartContent + (local - _dragStartLocal);
    MoveContent(wanted - ContentBounds().Min(), {Horizontal, Vertical});
}

void ScrollRect::EndDrag() {
    _dragging = false;
}

void ScrollRect::OnDisable() {
    _dragging = false;
}

}  // namespace engine::ui
