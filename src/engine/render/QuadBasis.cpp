/*
 * Turns an object's transform or the camera's axes into scaled plane directions, then places
 * rectangles in that plane as corners for QuadBatch.
 */
#include "engine/render/QuadBasis.h"

#include "engine/scene/Transform.h"

namespace engine {

QuadBasis WorldQuadBasis(const Transform& transform, bool faceCamera, const glm::vec3& cameraRight,
                         const glm::vec3& cameraUp) {
    glm::vec3 scale = transform.LossyScale();
    QuadBasis b;
    if (faceCamera) {
        b.Right = cameraRight;
        b.Up = cameraUp;
    } else {
        b.Right = transform.Right();
        b.Up = transform.Up();
    }
    b.Right *= scale.x;
    b.Up *= scale.y;
    return b;
}

void PlaneRectCorners(const glm::vec3& origin, const QuadBasis& basis, const Rect& r, glm::vec3 out[4]) {
    glm::vec3 left = basis.Right * r.X, right = basis.Right * (r.X + r.Width);
    // Plane y runs down while Up points up, hence the minus: Y = 2 and Height = 1 span 2 to 3
    // units below the origin.
    glm::vec3 top = -basis.Up * r.Y, bottom = -basis.Up * (r.Y + r.Height);
    out[0] = origin + left + top;
    out[1] = origin + right + top;
    out[2] = origin + right + bottom;
    out[3] = origin + left + bottom;
}

}  // namespace engine
