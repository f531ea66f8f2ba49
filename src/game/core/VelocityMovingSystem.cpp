/*
 * Pushes bodies toward their goals once per Run. For each request it fills in missing tuning,
 * measures the distance, adds velocity along the direction and then tests for arrival. A missing
 * clock or provider component ends the run with an exception.
 */
#include "game/core/VelocityMovingSystem.h"

#include <glm/geometric.hpp>

#include <stdexcept>

#include "game/core/Providers.h"

namespace game {
namespace {

constexpr float kDefaultSpeed = 2.0f;
constexpr float kDefaultAccuracy = 0.1f;
constexpr float kNoDirectionDistance = 1e-5f;

}  // namespace

void VelocityMovingSystem::Run() {
    if (!_clock) {
        throw std::logic_error("VelocityMovingSystem needs the engine clock injected into its group");
    }
    for (engine::ecs::Entity entity : _moving) {
        VelocityMoving& moving = entity.Get<VelocityMoving>();
        if (moving.Speed == 0) {
            // Zero stands for not set, and the default is written back into the component.
            moving.Speed = kDefaultSpeed;
        }
        if (moving.Accuracy == 0) {
            moving.Accuracy = kDefaultAccuracy;
        }
        auto* object = entity.TryGet<GameObjectProvider>();
        auto* body = entity.TryGet<RigidbodyProvider>();
        if (!object || !body) {
            throw std::logic_error(
                "VelocityMoving on an entity without a GameObjectProvider and RigidbodyProvider");
        }
        engine::Rigidbody& rigidbody = *body->Value;
        glm::vec3 position = object->Value->GetTransform().Position();
        glm::vec3 goal = moving.Target->Position() + moving.Offset;
        float distance = glm::distance(position, goal);
        // Avoids dividing by zero when the body sits on the goal.
        glm::vec3 direction =
            distance > kNoDirectionDistance ? (goal - position) / distance : glm::vec3(0.0f);
        // Velocity adds up from step to step: speed 2 with a 0.02 s step adds 0.04.
        rigidbody.SetVelocity(rigidbody.Velocity() + direction * moving.Speed * _clock->DeltaTime());
        if (distance < moving.Accuracy) {
            // Comes after the push so that arrival cancels it.
            rigidbody.SetVelocity(glm::vec3(0.0f));
            entity.Get<MovingCompleteEvent>();
            // `moving` refers to the removed component, so nothing may read it after this.
            entity.Del<VelocityMoving>();
        }
    }
}

}  // namespace game
