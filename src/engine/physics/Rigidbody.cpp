/*
 * Turns the calls and fields of a body component into operations on a Bullet rigid body that lives
 * in the world's BodyState. OnEnable registers the component with the scene's world, and OnDisable
 * or the destructor takes it out again; without a state, reads fall back to zero or the transform
 * and pushes do nothing. Calls that push go through Pushable, which first applies edited fields,
 * so a mass or freeze changed just before a force already counts. Plain reads and WakeUp use
 * BodyOf and apply nothing. MovePosition and MoveRotation only leave a target in the state for the
 * world to pick up.
 */
#include "engine/physics/Rigidbody.h"

#include <glm/geometric.hpp>

#include <string>
#include <utility>
#include <vector>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// The six single axes must stay first: Write walks exactly those entries by index, while Read
// searches the whole table, including the combined names.
const std::vector<std::pair<std::string, RigidbodyConstraints>>& ConstraintNames() {
    using C = RigidbodyConstraints;
    static const std::vector<std::pair<std::string, C>> names = {
        {"FreezePositionX", C::FreezePositionX},
        {"FreezePositionY", C::FreezePositionY},
        {"FreezePositionZ", C::FreezePositionZ},
        {"FreezeRotationX", C::FreezeRotationX},
        {"FreezeRotationY", C::FreezeRotationY},
        {"FreezeRotationZ", C::FreezeRotationZ},
        {"FreezePosition", C::FreezePosition},
        {"FreezeRotation", C::FreezeRotation},
        {"FreezeAll", C::FreezeAll},
        {"None", C::None},
    };
    return names;
}

btRigidBody* BodyOf(const Rigidbody& rb) {
    BodyState* state = PhysicsAccess::State(rb);
    return state ? state->Body.get() : nullptr;
}

// The body with the fields edited since the last step applied, so forces see the current mass and freezes.
BodyState* Ready(Rigidbody& rb) {
    BodyState* state = PhysicsAccess::State(rb);
    if (state) {
        PhysicsAccess::Impl(*PhysicsAccess::World(rb)).SyncSettings(*state);
    }
    return state;
}

// Moving bodies only: kinematic ones ignore forces.
btRigidBody* Pushable(Rigidbody& rb) {
    BodyState* state = Ready(rb);
    return state && !state->IsKinematic ? state->Body.get() : nullptr;
}

// Multiplies a world vector by the body's inertia: turn it into body axes, scale by the diagonal,
// turn it back.
btVector3 WorldInertiaTimes(const btRigidBody& body, const btVector3& v) {
    const btVector3 inverse = body.getInvInertiaDiagLocal();
    // An inverse of zero means the axis cannot be turned, so it maps to zero instead of dividing
    // by zero: (2, 4, 0) gives (0.5, 0.25, 0).
    const btVector3 local(inverse.x() != 0 ? 1 / inverse.x() : 0, inverse.y() != 0 ? 1 / inverse.y() : 0,
                          inverse.z() != 0 ? 1 / inverse.z() : 0);
    const btMatrix3x3& r = body.getWorldTransform().getBasis();
    return r * (local * (r.transpose() * v));
}

}  // namespace

void Codec<RigidbodyConstraints>::Read(const Json& v, RigidbodyConstraints& out, ReadContext& ctx) {
    // Matches the exact, case-sensitive name. The failure calls must not return, since no value is
    // left to give back after the loop.
    auto byName = [&ctx](const Json& name) {
        if (!name.is_string()) {
            detail::Expected(name, "a constraint name", ctx);
        }
        for (const auto& [text, value] : ConstraintNames()) {
            if (text == name.get<std::string>()) {
                return value;
            }
        }
        ctx.Fail("unknown constraint '" + name.get<std::string>() + "'");
    };
    if (v.is_number_integer()) {
        const long long mask = v.get<long long>();
        // The axes use bits 1 to 6, so 10 (2 + 8) freezes position X and Z, while 1, 128 and
        // negative numbers are refused.
        if (mask < 0 || (mask & ~static_cast<long long>(RigidbodyConstraints::FreezeAll)) != 0) {
            ctx.Fail("bad constraint mask " + std::to_string(mask));
        }
        out = static_cast<RigidbodyConstraints>(mask);
    } else if (v.is_string()) {
        out = byName(v);
    } else if (v.is_array()) {
        // Collected apart from `out`, so `out` is assigned only once the whole list has been read.
        // An empty list gives None.
        RigidbodyConstraints mask = RigidbodyConstraints::None;
        for (const Json& name : v) {
            mask = mask | byName(name);
        }
        out = mask;
    } else {
        detail::Expected(v, "a list of constraint names", ctx);
    }
}

Json Codec<RigidbodyConstraints>::Write(const RigidbodyConstraints& v) {
    Json names = Json::array();
    // Writes single axes only: FreezeRotation comes out as its three axis names and None as an
    // empty list, both of which Read turns back into the same mask.
    for (size_t i = 0; i < 6; ++i) {
        const auto& [text, value] = ConstraintNames()[i];
        if (HasAll(v, value)) {
            names.push_back(text);
        }
    }
    return names;
}

// `_world` and `_state` are left null, so the copy is not simulated until its own OnEnable.
// Copying them would let the copy's destructor unregister a body it never registered.
Rigidbody::Rigidbody(const Rigidbody& other)
    : SceneComponent(other),
      Mass(other.Mass),
      Drag(other.Drag),
      AngularDrag(other.AngularDrag),
      UseGravity(other.UseGravity),
      IsKinematic(other.IsKinematic),
      Constraints(other.Constraints),
      Interpolate(other.Interpolate) {}

Rigidbody::~Rigidbody() {
    if (_world) {
        PhysicsAccess::Impl(*_world).UnregisterBody(*this);
    }
}

void Rigidbody::OnEnable() {
    Scene* scene = GetScene();
    if (PhysicsWorld* world = scene ? scene->GetService<PhysicsWorld>() : nullptr) {
        PhysicsAccess::Impl(*world).RegisterBody(*this);
    }
}

void Rigidbody::OnDisable() {
    if (_world) {
        PhysicsAccess::Impl(*_world).UnregisterBody(*this);
    }
}

glm::vec3 Rigidbody::Velocity() const {
    const btRigidBody* body = BodyOf(*this);
    return body ? ToGlm(body->getLinearVelocity()) : glm::vec3(0.0f);
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    if (btRigidBody* body = Pushable(*this)) {
        // Setting a velocity bypasses Bullet's per-axis factor, so it is applied here: with factor
        // (1, 0, 1), velocity (2, 5, 0) becomes (2, 0, 0).
        body->setLinearVelocity(ToBt(velocity) * body->getLinearFactor());
        body->activate(true);
    }
}

glm::vec3 Rigidbody::AngularVelocity() const {
    const btRigidBody* body = BodyOf(*this);
    return body ? ToGlm(body->getAngularVelocity()) : glm::vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(const glm::vec3& velocity) {
    if (btRigidBody* body = Pushable(*this)) {
        body->setAngularVelocity(ToBt(velocity) * body->getAngularFactor());
        body->activate(true);
    }
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    btRigidBody* body = Pushable(*this);
    // A zero force returns before activate, so adding nothing every step does not keep a body
    // awake.
    if (!body || force == glm::vec3(0.0f)) {
        return;
    }
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            body->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Dividing by the inverse mass multiplies by the mass, which Bullet divides out again:
            // at mass 2, an acceleration of 3 is applied as force 6.
            body->applyCentralForce(f / body->getInvMass());
            break;
        case ForceMode::Impulse:
            body->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            body->setLinearVelocity(body->getLinearVelocity() + f * body->getLinearFactor());
            break;
    }
    body->activate(true);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode) {
    btRigidBody* body = Pushable(*this);
    if (!body || force == glm::vec3(0.0f)) {
        return;
    }
    const btVector3 f = ToBt(force);
    // Bullet takes the point relative to the centre of mass, in world axes.
    const btVector3 arm = ToBt(position) - body->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            body->applyForce(f, arm);
            break;
        case ForceMode::Acceleration:
            body->applyForce(f / body->getInvMass(), arm);
            break;
        case ForceMode::Impulse:
            body->applyImpulse(f, arm);
            break;
        case ForceMode::VelocityChange:
            // Only the mass is cancelled here; the spin gained still depends on the body's
            // inertia.
            body->applyImpulse(f / body->getInvMass(), arm);
            break;
    }
    body->activate(true);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    btRigidBody* body = Pushable(*this);
    if (!body || torque == glm::vec3(0.0f)) {
        return;
    }
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            body->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // Scaling by the inertia cancels Bullet's inverse inertia, leaving `t` as the angular
            // acceleration.
            body->applyTorque(WorldInertiaTimes(*body, t));
            break;
        case ForceMode::Impulse:
            body->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            body->setAngularVelocity(body->getAngularVelocity() + t * body->getAngularFactor());
            break;
    }
    body->activate(true);
}

void Rigidbody::AddExplosionForce(float force, const glm::vec3& center, float radius, float upwardsModifier,
                                  ForceMode mode) {
    const glm::vec3 position = Position();
    const float distance = glm::length(position - center);
    if (radius > 0.0f && distance > radius) {
        return;
    }
    const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    // The lowered centre changes only the direction; fading uses the real distance. With force 10,
    // radius 6, upwardsModifier 4 and the body 3 along x from the centre, the falloff is 0.5 and
    // the direction (0.6, 0.8, 0), giving (3, 4, 0).
    glm::vec3 away = position - (center - glm::vec3(0.0f, upwardsModifier, 0.0f));
    const float length = glm::length(away);
    // A body right at the apparent centre has no direction to normalise, so it is pushed straight
    // up.
    away = length > 1e-6f ? away / length : glm::vec3(0.0f, 1.0f, 0.0f);
    AddForce(away * (force * falloff), mode);
}

void Rigidbody::MovePosition(const glm::vec3& position) {
    // Position and rotation have separate flags, so either can be set alone; a later call before
    // the target is used replaces it. Position() does not change here.
    if (BodyState* state = _state) {
        state->HasTargetPosition = true;
        state->TargetPosition = position;
    } else {
        GetTransform().SetPosition(position);
    }
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
    if (BodyState* state = _state) {
        state->HasTargetRotation = true;
        state->TargetRotation = rotation;
    } else {
        GetTransform().SetRotation(rotation);
    }
}

glm::vec3 Rigidbody::Position() const {
    const btRigidBody* body = BodyOf(*this);
    // Reads the body because an interpolated transform may hold a blended pose between steps.
    return body ? ToGlm(body->getWorldTransform().getOrigin()) : GetTransform().Position();
}

glm::quat Rigidbody::Rotation() const {
    const btRigidBody* body = BodyOf(*this);
    return body ? ToGlm(body->getWorldTransform().getRotation()) : GetTransform().Rotation();
}

void Rigidbody::Sleep() {
    if (btRigidBody* body = Pushable(*this)) {
        // Velocities are cleared first so that waking the body later does not resume its old
        // motion.
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    if (btRigidBody* body = BodyOf(*this)) {
        body->activate(true);
    }
}

bool Rigidbody::IsSleeping() const {
    const btRigidBody* body = BodyOf(*this);
    // False for a body that is not simulated, so false does not imply that it is moving.
    return body && !body->isActive();
}

/// Registers the authored types of this file with the reflection registry.
void RegisterRigidbodyTypes() {
    RegisterEnum<ForceMode>("ForceMode", {{"Force", ForceMode::Force},
                                          {"Impulse", ForceMode::Impulse},
                                          {"VelocityChange", ForceMode::VelocityChange},
                                          {"Acceleration", ForceMode::Acceleration}});
    RegisterEnum<RigidbodyInterpolation>(
        "RigidbodyInterpolation",
        {{"None", RigidbodyInterpolation::None}, {"Interpolate", RigidbodyInterpolation::Interpolate}});
    // RigidbodyConstraints is not registered as an enum above because its own Codec reads lists
    // and masks.
    RegisterComponent<Rigidbody>("Rigidbody")
        .Field("Mass", &Rigidbody::Mass)
        .Field("Drag", &Rigidbody::Drag)
        .Field("AngularDrag", &Rigidbody::AngularDrag)
        .Field("UseGravity", &Rigidbody::UseGravity)
        .Field("IsKinematic", &Rigidbody::IsKinematic)
        .Field("Constraints", &Rigidbody::Constraints)
        .Field("Interpolate", &Rigidbody::Interpolate);
}

}  // namespace engine
