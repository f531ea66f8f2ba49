#pragma once
// Requests of the generic motion systems: move a transform toward a point, steer a body toward a target,
// launch a body, push a body. Each needs the matching providers on the same entity.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/Physics.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace game {

/// Moves the object of the entity's `GameObjectProvider` toward `Target` by `Speed` units a frame until it
/// is within `Accuracy`. 0 stands for the defaults 2 and 0.1.
struct TransformMoving {
    glm::vec3 Target{0.0f};
    float Speed = 0;
    float Accuracy = 0;
};

/// Steers the entity's rigid body toward `Target` (plus `Offset`), gaining `Speed` velocity per second, until
/// it is within `Accuracy`. 0 stands for the defaults 2 and 0.1.
struct VelocityMoving {
    engine::Ref<engine::Transform> Target;
    float Speed = 0;
    float Accuracy = 0;
    glm::vec3 Offset{0.0f};
};

/// Launches the entity's rigid body along `Direction` (lifted by 2 units) with a random strength between
/// `Force.x` and `Force.y`. `LaunchPosition` is not read.
struct DirectionalLaunchRequest {
    glm::vec3 LaunchPosition{0.0f};
    glm::vec2 Force{0.0f};
    glm::vec3 Direction{0.0f};
};

/// A force for the entity's rigid body, applied once in the next physics step.
struct AddForce {
    glm::vec3 Direction{0.0f};
    engine::ForceMode ForceMode = engine::ForceMode::Force;
};

/// A transform or velocity move has arrived; an event of the update group.
struct MovingCompleteEvent {};

}  // namespace game
