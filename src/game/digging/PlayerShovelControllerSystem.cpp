/*
 * Turns the stick into a horizontal velocity for the shovel's rigidbody. Each run reads the stick
 * as a pure direction, places the arrow from it, probes the ground ahead, and then combines
 * direction, ramped speed and the probe's answer into one velocity. The ramp lives in
 * ShovelAcceleration on the shovel entity, so it carries over from one physics step to the next.
 */
#include "game/digging/PlayerShovelControllerSystem.h"

#include <glm/geometric.hpp>

#include <algorithm>

#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Clock.h"
#include "game/data/RuntimeData.h"
#include "game/data/ShovelData.h"
#include "game/data/StaticData.h"
#include "game/digging/DiggingComponents.h"

namespace game {

namespace {
// The arrow stands this far ahead of the shovel; the edge probe looks this far ahead, from this high up, and
// reaches this far down.
constexpr float kArrowDistance = 2.5f;
constexpr float kProbeAhead = 2.0f;
constexpr float kProbeHeight = 0.5f;
constexpr float kProbeLength = 5.0f;
}  // namespace

void PlayerShovelControllerSystem::Run() {
    RuntimeData& runtime = *_data->RuntimeData;
    const float dt = _clock->FixedDeltaTime();
    for (engine::ecs::Entity shovel : _shovels) {
        for (engine::ecs::Entity joystick : _joysticks) {
            // Ends the whole run, so while control is off the arrow, the velocity and the ramp all
            // stay as they were.
            if (!runtime.IsPlayerMovementControlled) {
                return;
            }
            const glm::vec2 stick =
                joystick.Has<JoystickInput>() ? joystick.Get<JoystickInput>().Direction : glm::vec2(0.0f);
            glm::vec3 d(stick.x, 0.0f, stick.y);
            const float length = glm::length(d);
            // The threshold avoids dividing by zero at rest. A stick at (0.3, 0.4) has length 0.5
            // and gives the direction (0.6, 0, 0.8), the same as a full push that way.
            d = length > 1e-5f ? d / length : glm::vec3(0.0f);
            const bool moving = d != glm::vec3(0.0f);

            const ShovelProvider& parts = shovel.Get<ShovelProvider>();
            engine::SceneObject* object =
                shovel.Has<GameObjectProvider>() ? shovel.Get<GameObjectProvider>().Value.Get() : nullptr;
            if (parts.MovementArrow && object) {
                engine::Transform& arrow = parts.MovementArrow->GetTransform();
                arrow.SetPosition(object->GetTransform().Position() + d * kArrowDistance);
                // At rest the arrow sits on the shovel with no direction to look along, so its
                // rotation is kept and it is only hidden.
                if (glm::dot(d, d) > 0.0001f) {
                    arrow.LookAt(arrow.Position() + d);
                }
                parts.MovementArrow->SetActive(moving);
            }

            engine::Rigidbody* body = shovel.Get<RigidbodyProvider>().Value.Get();
            if (!body) {
                continue;
            }
            bool grounded = false;
            if (auto* physics = body->GetScene()->GetService<engine::PhysicsWorld>()) {
                engine::RaycastHit hit;
                // The ray starts 0.5 above the body and is 5 long, so it finds ground down to 4.5
                // below the body's height. At rest it starts right over the shovel.
                const glm::vec3 from = body->Position() + d * kProbeAhead + glm::vec3(0, kProbeHeight, 0);
                grounded = physics->Raycast(from, {0, -1, 0}, kProbeLength,
                                            _data->StaticData->UndergroundMask.Value, hit);
            }

            const auto* configured = shovel.TryGet<ShovelDataComponent>();
            if (!configured || !configured->Value) {
                continue;  // not set up yet
            }
            const ShovelData& config = *configured->Value;
            ShovelAcceleration& acceleration = shovel.Get<ShovelAcceleration>();
            // The factor moves by the coefficient times the step: with a coefficient of 2 and a
            // step of 0.02 it changes by 0.04, so it takes 25 steps from standstill to full speed.
            float a = acceleration.Value + (moving ? 1.0f : -1.0f) * config.ShovelAccelerationCoef * dt;
            a = std::clamp(a, 0.0f, 1.0f);
            const float speed = config.ShovelSpeed * runtime.SpeedUpShovelMultiplier * a;
            const float g = grounded ? 1.0f : 0.0f;
            const glm::vec3 velocity = body->Velocity();
            // With the stick released d is zero, so the horizontal motion stops at once; what is
            // left of the factor matters when the stick is pushed again soon. Off the ground the
            // horizontal part is zero too, while the ramp goes on.
            body->SetVelocity({d.x * g * speed, velocity.y, d.z * g * speed});
            acceleration.Value = a;
        }
    }
}

}  // namespace game
