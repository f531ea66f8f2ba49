#pragma once
// The root of a piece of UI: scales the reference resolution to the window and orders what draws on top.

#include <glm/vec2.hpp>

#include "engine/scene/SceneComponent.h"

namespace engine::ui {

/// A UI canvas. A root canvas fills the window: its Transform sits at the origin with scale ScaleFactor()
/// and its rect is the window size in canvas units. A nested canvas with OverrideSorting draws and takes
/// taps at its own SortingOrder instead of at its place inside the parent.
class Canvas : public SceneComponent {
public:
    glm::vec2 ReferenceResolution{1080.0f, 1920.0f};
    /// 0 = match the width, 1 = match the height (blended logarithmically in between).
    float MatchWidthOrHeight = 0.5f;
    int SortingOrder = 0;
    bool OverrideSorting = false;

    /// Window pixels per canvas unit (that of the root canvas for nested ones).
    float ScaleFactor() const;
    /// The canvas's rect size in canvas units.
    glm::vec2 Size() const;
    /// No canvas above it.
    bool IsRootCanvas() const;
    /// The top canvas of its hierarchy (itself for a root canvas).
    Canvas& RootCanvas();
    /// Draws as a group of its own: a root canvas, or a nested one with OverrideSorting.
    bool SortsOnItsOwn() const { return IsRootCanvas() || OverrideSorting; }
};

/// Window pixels per canvas unit for a reference resolution shown in a window.
float CanvasScaleFactor(glm::vec2 windowSize, glm::vec2 referenceResolution, float matchWidthOrHeight);

}  // namespace engine::ui
