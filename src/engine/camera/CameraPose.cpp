/*
 * Mixes two camera poses for the brain's blends, position and field of view linearly and rotation
 * by slerp, holding weights outside 0..1 to the ends.
 */
#include "engine/camera/CameraPose.h"

namespace engine::camera {

CameraPose Lerp(const CameraPose& from, const CameraPose& to, float weight) {
    // Written as a negation so that a NaN weight also returns from.
    if (!(weight > 0.0f)) {
        return from;
    }
    if (weight >= 1.0f) {
        return to;
    }
    CameraPose out;
    out.Position = from.Position + (to.Position - from.Position) * weight;
    out.Rotation = glm::normalize(glm::slerp(from.Rotation, to.Rotation, weight));
    out.FieldOfView = from.FieldOfView + (to.FieldOfView - from.FieldOfView) * weight;
    return out;
}

}  // namespace engine::camera
