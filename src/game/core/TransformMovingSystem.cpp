/*
 * Steps scene objects straight toward their targets, writing each new position to the transform
 * before testing for arrival.
 */
#include "game/core/TransformMovingSystem.h"

#include <glm/geometric.hpp>

#include <stdexcept>

#include "game/core/Providers.h"

namespace game {
namespace {

constexpr float kDefaultSpeed = 2.0f;
constexpr float kDefaultAccuracy = 0.1f;

glm::vec3 MoveTowards(const glm::vec3& from, const glm::vec3& to, float maxDistance) {
    glm::vec3 delta = to - from;
    float distance = glm::length(delta);
    // Landing exactly on the target prevents overshoot: at speed 2, a distance of 5 shrinks to 3,
    // 1, then 0. The zero test also avoids dividing by zero when maxDistance is negative.
    if (distance <= maxDistance || distance == 0.0f) {
        return to;
    }
    return from + delta / distance * maxDistance;
}

}  // namespace

void TransformMovingSystem::Run() {
    for (engine::ecs::Entity entity : _moving) {
        TransformMoving& moving = entity.Get<TransformMoving>();
        // Zero means unset, and the default is stored back in the component.
        if (moving.Speed == 0) {
            moving.Speed = kDefaultSpeed;
        }
        // The arrival test is strict, so an accuracy of zero would never complete, even exactly on
        // the target.
        if (moving.Accuracy == 0) {
            moving.Accuracy = kDefaultAccuracy;
        }
        auto* provider = entity.TryGet<GameObjectProvider>();
        if (!provider) {
            throw std::logic_error("TransformMoving on an entity without a GameObjectProvider");
        }
        engine::Transform& transform = provider->Value->GetTransform();
        glm::vec3 position = MoveTowards(transform.Position(), moving.Target, moving.Speed);
        transform.SetPosition(position);
        if (glm::distance(position, moving.Target) < moving.Accuracy) {
            entity.Get<MovingCompleteEvent>();
            entity.Del<TransformMoving>();
        }
    }
}

}  // namespace game
