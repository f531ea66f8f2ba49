#pragma once
// The root of a piece of UI: scales the reference resolution to the window and orders what draws on top, or
// stands in the 3D scene as a small panel placed by its object's transform.

#include <glm/vec2.hpp>

#include "engine/scene/SceneComponent.h"

namespace engine::ui {

/// Where a root canvas draws. Content names: "ScreenSpace", "WorldSpace".
enum class CanvasRenderMode {
    /// Over the window, after the image effects; takes taps.
    ScreenSpace,
    /// In the 3D scene, placed by the canvas object's world transform; takes no taps.
    WorldSpace,
};

/// A UI canvas.
///
/// A screen-space root canvas (the default) fills the window: its Transform sits at the origin with scale
/// ScaleFactor() and its rect is the window size in canvas units.
///
/// A world-space root canvas (content `{"type": "Canvas", "RenderMode": "WorldSpace"}`) is a panel in the
/// scene. The game places it: the layout never writes its Transform, so its position, rotation and scale are
/// the object's own (a script may turn it towards the camera, a tween punch its scale). Its rect is its
/// RectTransform's SizeDelta in canvas units around its Pivot (anchors and anchored position do not apply;
/// without a RectTransform, 100 × 100 centred on the object); canvas units map to the world through the
/// Transform's scale, so a 200 × 60 canvas at scale 0.01 is 2 m × 0.6 m. Canvas x runs along the object's
/// right, y along its up; it reads from the object's -z side, so a canvas turned as the camera is faces it.
/// Its children lay out inside it as on a screen canvas (anchors, pivots, nine-slicing, fills, rich text,
/// shrink-to-fit, canvas groups' alpha), and the renderer draws them in the 3D scene after the opaque
/// geometry: depth-tested against the scene without writing depth, blended, each canvas's elements in
/// hierarchy order. World canvases draw in SortingOrder, then far to near (by the centre of their rect).
/// They take no taps: pointer routing, hit tests and script taps see screen canvases only, and their
/// elements' Screen* answers on RectTransform do not apply (their "UI world space" is the scene's).
///
/// A nested canvas follows its root's render mode, whatever its own says. A nested canvas with
/// OverrideSorting draws (and, on a screen canvas, takes taps) at its own SortingOrder instead of at its
/// place inside the parent.
class Canvas : public SceneComponent {
public:
    glm::vec2 ReferenceResolution{1080.0f, 1920.0f};
    /// 0 = match the width, 1 = match the height (blended logarithmically in between).
    float MatchWidthOrHeight = 0.5f;
    int SortingOrder = 0;
    bool OverrideSorting = false;
    /// Read on root canvases only.
    CanvasRenderMode RenderMode = CanvasRenderMode::ScreenSpace;

    /// Window pixels per canvas unit (that of the root canvas for nested ones); 1 on a world canvas, whose
    /// Transform's scale does the mapping.
    float ScaleFactor() const;
    /// The canvas's rect size in canvas units.
    glm::vec2 Size() const;
    /// No canvas above it.
    bool IsRootCanvas() const;
    /// The top canvas of its hierarchy (itself for a root canvas).
    Canvas& RootCanvas();
    const Canvas& RootCanvas() const;
    /// Its root canvas draws in the 3D scene.
    bool IsWorldSpace() const { return RootCanvas().RenderMode == CanvasRenderMode::WorldSpace; }
    /// Draws as a group of its own: a root canvas, or a nested one with OverrideSorting.
    bool SortsOnItsOwn() const { return IsRootCanvas() || OverrideSorting; }
};

/// Window pixels per canvas unit for a reference resolution shown in a window.
float CanvasScaleFactor(glm::vec2 windowSize, glm::vec2 referenceResolution, float matchWidthOrHeight);

}  // namespace engine::ui
