#pragma once
// An outline around an object's mesh renderer, drawn in screen space so it has the same width at any
// distance. Switch it with the component's enabled flag ("enabled" in content). With ShowThroughGeometry the
// outline shows even where other things hide the object (the scanner booster outlines buried items).

#include "engine/core/Color.h"
#include "engine/scene/SceneComponent.h"

namespace engine {

/// A screen-space outline of the object's MeshRenderer.
class Outline : public SceneComponent {
public:
    Color OutlineColor = Color::FromHex(0xFFFFFF);
    /// Width in pixels (up to 32).
    float Width = 4.0f;
    /// Draw where the object is hidden behind other geometry too.
    bool ShowThroughGeometry = false;
    /// Opacity of a fill in the outline colour over the whole silhouette (0 = none).
    float FillOpacity = 0.0f;
};

}  // namespace engine
