#pragma once
// Physics contact events, written onto entities by the contact providers of game/core/MonoProviders.h. The
// fixed-update group deletes the collision events and the trigger enter and exit events after each run; the
// trigger stay event stays until a system removes it.

#include <glm/vec3.hpp>

#include <string>
#include <vector>

#include "engine/ecs/Entity.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"

namespace game {

/// The engine's collision record, kept beyond the contact callback: the other side is held through handles
/// that read empty once it is destroyed.
struct CollisionRecord {
    engine::Ref<engine::Collider> ThisCollider;
    engine::Ref<engine::Collider> Collider;
    engine::Ref<engine::SceneObject> Object;
    engine::Ref<engine::Rigidbody> Body;
    std::vector<engine::ContactPoint> Contacts;
    glm::vec3 RelativeVelocity{0.0f};
    glm::vec3 Impulse{0.0f};

    /// A copy of the record the physics world handed to a callback.
    static CollisionRecord From(const engine::Collision& collision);
};

/// A collision of the providing object began. `CollisionName` is the providing object's name.
struct OnCollisionEnterEvent {
    engine::ecs::Entity Sender;
    CollisionRecord Collision;
    std::string CollisionName;
};

/// A collision of the providing object went on for a step; each one is an entity of its own.
struct OnCollisionStayEvent {
    engine::ecs::Entity Sender;
    CollisionRecord Collision;
    std::string CollisionName;
};

/// Another collider entered the providing object's trigger.
struct OnTriggerEnterEvent {
    engine::Ref<engine::SceneObject> Sender;
    engine::Ref<engine::Collider> Collider;
};

/// Another collider left the providing object's trigger.
struct OnTriggerExitEvent {
    engine::Ref<engine::SceneObject> Sender;
    engine::Ref<engine::Collider> Collider;
};

/// Another collider stayed inside the providing object's trigger for a step.
struct OnTriggerStayEvent {
    engine::Ref<engine::SceneObject> Sender;
    engine::Ref<engine::Collider> Collider;
};

}  // namespace game
