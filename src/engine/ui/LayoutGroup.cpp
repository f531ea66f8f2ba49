/*
 * Arranges the active children of an element in a row, in two passes: the first adds up their
 * widths and spacing, the second anchors and positions each one. Between the passes the group may
 * resize itself to the row, so placement works from the final rect.
 */
#include "engine/ui/LayoutGroup.h"

#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

// 0 = left / lower, 0.5 = centre / middle, 1 = right / upper.
float HorizontalShare(TextAlignment a) {
    switch (a) {
        case TextAlignment::UpperCenter:
        case TextAlignment::MiddleCenter:
        case TextAlignment::LowerCenter:
            return 0.5f;
        case TextAlignment::UpperRight:
        case TextAlignment::MiddleRight:
        case TextAlignment::LowerRight:
            return 1.0f;
        default:
            return 0.0f;
    }
}

float VerticalShare(TextAlignment a) {
    switch (a) {
        case TextAlignment::MiddleLeft:
        case TextAlignment::MiddleCenter:
        case TextAlignment::MiddleRight:
            return 0.5f;
        case TextAlignment::LowerLeft:
        case TextAlignment::LowerCenter:
        case TextAlignment::LowerRight:
            return 0.0f;
        default:
            return 1.0f;
    }
}

}  // namespace

void HorizontalLayoutGroup::Rebuild() {
    RectTransform* self = GetObject().GetComponent<RectTransform>();
    if (!self) {
        return;
    }
    const float left = Padding.x, right = Padding.y, top = Padding.z, bottom = Padding.w;
    std::vector<RectTransform*> children;
    float row = 0.0f;
    for (Transform* child : GetTransform().Children()) {
        SceneObject& object = child->GetObject();
        RectTransform* rect = object.ActiveSelf() ? object.GetComponent<RectTransform>() : nullptr;
        if (!rect) {
            continue;
        }
        // Spacing goes before every child but the first: widths 100 and 50 with Spacing 10 make a
        // row of 160.
        row += rect->Rect().Width + (children.empty() ? 0.0f : Spacing);
        children.push_back(rect);
    }
    UiRect r = self->Rect();
    if (FitWidth) {
        float wanted = left + right + row;
        if (wanted != r.Width) {
            // Changing SizeDelta by the difference works for stretched anchors too: a width of 300
            // with 180 wanted lowers it by 120.
            self->SetSizeDelta({self->SizeDelta.x + wanted - r.Width, self->SizeDelta.y});
            r = self->Rect();
        }
    }
    const float innerHeight = r.Height - top - bottom;
    // Negative when the row is too wide; centre alignment then lets it overhang both sides
    // equally.
    const float free = FitWidth ? 0.0f : r.Width - left - right - row;
    const float vertical = VerticalShare(ChildAlignment);
    float x = left + free * HorizontalShare(ChildAlignment);
    for (RectTransform* child : children) {
        // Measured before the anchors change, since the size depends on them. Once they meet in a
        // point, SizeDelta alone is the size.
        UiRect own = child->Rect();
        const float width = own.Width;
        const float height = ChildControlHeight ? innerHeight : own.Height;
        child->SetAnchors({0.0f, vertical}, {0.0f, vertical});
        child->SetSizeDelta({width, height});
        // The anchor point sits at `vertical` of the group's height; the child's pivot goes where the padded
        // rect and the alignment put it.
        const float anchorY = r.Height * vertical;
        const float slack = innerHeight - height;
        // Height 100, top 10, bottom 20 and a centred child of 50 give slack 20 and bottomEdge 30;
        // with Pivot.y 0.5 the anchored y is 30 + 25 - 50 = 5.
        const float bottomEdge = bottom + slack * vertical;
        child->SetAnchoredPosition(
            {x + child->Pivot.x * width, bottomEdge + child->Pivot.y * height - anchorY});
        x += width + Spacing;
    }
}

}  // namespace engine::ui
