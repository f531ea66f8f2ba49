#pragma once
// Lays an element's children out in a row.

#include <glm/vec4.hpp>

#include "engine/scene/SceneComponent.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

/// Places the active children that have a RectTransform left to right, in hierarchy order (content name
/// "HorizontalLayoutGroup"). Each child keeps its width (and its height unless ChildControlHeight); its
/// anchors become a point on the group's left edge at the height ChildAlignment asks for. The UI system's
/// layout pass rebuilds the row every frame before the children lay out; Rebuild does it at once, so a script
/// that filled the row can measure it in the same frame.
class HorizontalLayoutGroup : public SceneComponent {
public:
    /// Left, right, top, bottom, in the group's canvas units.
    glm::vec4 Padding{0.0f};
    float Spacing = 0.0f;
    /// Where the row sits in the padded rect when it does not fill it: its upper, middle or lower edge, and
    /// its left, centre or right (the latter only without FitWidth).
    TextAlignment ChildAlignment = TextAlignment::UpperLeft;
    /// Children get the padded height.
    bool ChildControlHeight = false;
    /// The group's own width follows the row (padding included): the content of a scroll view.
    bool FitWidth = false;

    /// Lays the row out now.
    void Rebuild();
};

}  // namespace engine::ui
