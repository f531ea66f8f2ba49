/*
 * Turns a world image's size, fill and facing into the four corners and the UV rectangle of one
 * quad.
 */
#include "engine/render/WorldImage.h"

#include <algorithm>

#include "engine/render/QuadBasis.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Transform.h"

namespace engine {

void WorldImage::SetFillAmount(float amount) {
    FillAmount = std::clamp(amount, 0.0f, 1.0f);
}

bool WorldImage::BuildQuad(const glm::vec3& cameraRight, const glm::vec3& cameraUp, const Rect& spriteUV,
                           glm::vec3 corners[4], Rect& uv) const {
    // FillAmount is a public, reflected field that can be set without SetFillAmount, so it is
    // clamped again.
    float fill = std::clamp(FillAmount, 0.0f, 1.0f);
    if (fill <= 0.0f || Size.x <= 0.0f || Size.y <= 0.0f || Tint.a <= 0.0f) {
        return false;
    }
    const Transform& t = GetTransform();
    QuadBasis basis = WorldQuadBasis(t, FaceCamera, cameraRight, cameraUp);
    // The left edge stays put: with Size.x 2 and fill 0.25 the box spans -1 to -0.5. The UV width
    // shrinks by the same factor, so the sprite is cropped, not squeezed.
    Rect box{-Size.x * 0.5f, -Size.y * 0.5f, Size.x * fill, Size.y};
    PlaneRectCorners(t.Position(), basis, box, corners);
    uv = {spriteUV.X, spriteUV.Y, spriteUV.Width * fill, spriteUV.Height};
    return true;
}

/// Registers the authored types of this file with the reflection registry.
void RegisterWorldImageTypes() {
    RegisterComponent<WorldImage>("WorldImage")
        .Field("Sprite", &WorldImage::Sprite)
        .Field("Size", &WorldImage::Size)
        .Field("Color", &WorldImage::Tint)
        .Field("FaceCamera", &WorldImage::FaceCamera)
        .Field("FillAmount", &WorldImage::FillAmount);
}

}  // namespace engine
