#pragma once
// An outline around an object's mesh renderers, drawn in screen space so it has the same width at any
// distance. Switch it with the component's enabled flag ("enabled" in content). With ShowThroughGeometry the
// outline shows even where other things hide the object (the scanner booster outlines buried items).
//
// With IncludeChildren (the default) the outline also covers the mesh renderers of the object's descendants,
// and all of them make one silhouette: a model built of several parts gets one ring around its whole shape,
// none along the seams between its parts. A descendant with an enabled Outline of its own is covered by
// that one instead, together with its own descendants.

#include "engine/core/Color.h"
#include "engine/scene/SceneComponent.h"

namespace engine {

/// A screen-space outline of the object's mesh renderers (and its descendants').
class Outline : public SceneComponent {
public:
    Color OutlineColor = Color::FromHex(0xFFFFFF);
    /// Width in pixels (up to 32).
    float Width = 4.0f;
    /// Draw where the object is hidden behind other geometry too.
    bool ShowThroughGeometry = false;
    /// Opacity of a fill in the outline colour over the whole silhouette (0 = none).
    float FillOpacity = 0.0f;
    /// Covers the descendants' mesh renderers too; false outlines only the object's own.
    bool IncludeChildren = true;
};

}  // namespace engine
