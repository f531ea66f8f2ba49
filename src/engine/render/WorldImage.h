#pragma once
// A picture in the world: an icon over a buried item, a health or progress bar above the shovel. The sprite
// comes from the UI's sprite library through the renderer's sprite resolver; a plain rounded rectangle is
// drawn while there is none. Centred on the object, facing the camera by default.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string>

#include "engine/core/Color.h"
#include "engine/core/ColorTarget.h"
#include "engine/render/QuadBatch.h"
#include "engine/scene/SceneComponent.h"

namespace engine {

/// A world-space sprite quad.
class WorldImage : public SceneComponent, public IColorTarget {
public:
    /// The sprite id ("sprites/icons/coin"); empty = a plain white quad.
    std::string Sprite;
    /// Width and height in world units.
    glm::vec2 Size{1.0f, 1.0f};
    Color Tint{1, 1, 1, 1};
    bool FaceCamera = true;
    /// The part shown from the left edge (0..1), for bars.
    float FillAmount = 1.0f;

    /// Sets the fill, clamped to 0..1.
    void SetFillAmount(float amount);
    /// The quad's world corners (top left, top right, bottom right, bottom left) and its UVs inside the
    /// sprite's UV rectangle, for a camera with these right and up directions. False when nothing shows.
    bool BuildQuad(const glm::vec3& cameraRight, const glm::vec3& cameraUp, const Rect& spriteUV,
                   glm::vec3 corners[4], Rect& uv) const;

    Color GetAnimatedColor() const override { return Tint; }
    void SetAnimatedColor(const Color& color) override { Tint = color; }
};

}  // namespace engine
