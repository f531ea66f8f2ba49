#pragma once
// Where a world-space quad (a label, an icon, a bar above an item) lies: its right and up directions, either
// the camera's (a billboard that always faces the player) or the object's own x and y axes, scaled by the
// object's scale.

#include <glm/vec3.hpp>

#include "engine/render/QuadBatch.h"

namespace engine {

class Transform;

/// The right and up directions of a world-space quad; one unit of the quad's plane is this long.
struct QuadBasis {
    glm::vec3 Right{1.0f, 0.0f, 0.0f};
    glm::vec3 Up{0.0f, 1.0f, 0.0f};
};

/// The camera's right and up when facing it, else the object's x and y axes; scaled by the object's scale.
QuadBasis WorldQuadBasis(const Transform& transform, bool faceCamera, const glm::vec3& cameraRight,
                         const glm::vec3& cameraUp);

/// The corners (top left, top right, bottom right, bottom left) of a rectangle given in plane units, x right
/// and y down from `origin`.
void PlaneRectCorners(const glm::vec3& origin, const QuadBasis& basis, const Rect& rect, glm::vec3 out[4]);

}  // namespace engine
