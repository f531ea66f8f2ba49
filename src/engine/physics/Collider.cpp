/*
 * Connects collider components to the physics world of their scene and describes them to the
 * reflection registry. Enabling registers a collider with the world, while disabling or destroying
 * unregisters it. Changes to a mesh or triangle source are stored first and then passed on through
 * Refresh, which acts only on a collider that has physics state.
 */
#include "engine/physics/Collider.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/TriangleSourceCollider.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Adds the shared IsTrigger field and returns the builder, so each type can chain its own fields
// after it.
template <class T>
TypeBuilder<T> RegisterCollider(std::string name) {
    return RegisterComponent<T>(std::move(name)).Field("IsTrigger", &Collider::IsTrigger);
}

void Refresh(Collider& collider) {
    if (ColliderState* state = PhysicsAccess::State(collider)) {
        PhysicsAccess::Impl(*PhysicsAccess::World(collider)).RefreshCollider(*state);
    }
}

}  // namespace

Collider::~Collider() {
    if (_world) {
        PhysicsAccess::Impl(*_world).UnregisterCollider(*this, false);
    }
}

void Collider::OnEnable() {
    Scene* scene = GetScene();
    // Without a scene, or in a scene without a physics world, the collider is simply not
    // registered.
    if (PhysicsWorld* world = scene ? scene->GetService<PhysicsWorld>() : nullptr) {
        PhysicsAccess::Impl(*world).RegisterCollider(*this);
    }
}

void Collider::OnDisable() {
    if (_world) {
        PhysicsAccess::Impl(*_world).UnregisterCollider(*this, true);
    }
}

Rigidbody* Collider::AttachedRigidbody() const {
    if (!_world || !_state) {
        return nullptr;
    }
    PhysicsAccess::Impl(*_world).FlushTopology();
    // _state is tested again because the answer must rest on what holds after the flush, not
    // before it. The result is null when the collider has no body.
    return _state && _state->Body ? _state->Body->Owner : nullptr;
}

// Both checks run before anything is stored, so a throw leaves the previous mesh in use. Seven
// indices fail the first check; index 4 with four positions fails the second, as the highest valid
// one is 3. Empty lists pass both.
void MeshCollider::SetMesh(std::vector<glm::vec3> positions, std::vector<uint32_t> indices) {
    if (indices.size() % 3 != 0) {
        throw std::invalid_argument(
            fmt::format("MeshCollider: {} indices do not make whole triangles", indices.size()));
    }
    for (uint32_t index : indices) {
        if (index >= positions.size()) {
            throw std::invalid_argument(fmt::format("MeshCollider: index {} is out of range for {} positions",
                                                    index, positions.size()));
        }
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->Positions = std::move(positions);
    mesh->Indices = std::move(indices);
    // The old mesh stays alive until the shape built on it is replaced.
    std::shared_ptr<const Mesh> old = std::exchange(_mesh, std::move(mesh));
    Refresh(*this);
}

// Only the pointer is kept, so the caller must keep the source alive for as long as it is set
// here.
void TriangleSourceCollider::SetSource(const ITriangleSource* source) {
    _source = source;
    Refresh(*this);
}

void TriangleSourceCollider::NotifyTrianglesChanged(const glm::vec3& min, const glm::vec3& max) {
    if (PhysicsWorld* world = PhysicsAccess::World(*this)) {
        world->NotifyTrianglesChanged(*this, min, max);
    }
}

/// Registers the authored types of this file with the reflection registry.
void RegisterColliderTypes() {
    RegisterEnum<CapsuleDirection>(
        "CapsuleDirection",
        {{"X", CapsuleDirection::X}, {"Y", CapsuleDirection::Y}, {"Z", CapsuleDirection::Z}});
    RegisterCollider<BoxCollider>("BoxCollider")
        .Field("Center", &BoxCollider::Center)
        .Field("Size", &BoxCollider::Size);
    RegisterCollider<SphereCollider>("SphereCollider")
        .Field("Center", &SphereCollider::Center)
        .Field("Radius", &SphereCollider::Radius);
    RegisterCollider<CapsuleCollider>("CapsuleCollider")
        .Field("Center", &CapsuleCollider::Center)
        .Field("Radius", &CapsuleCollider::Radius)
        .Field("Height", &CapsuleCollider::Height)
        .Field("Direction", &CapsuleCollider::Direction);
    // These two expose only IsTrigger; their geometry comes from code, through SetMesh and
    // SetSource.
    RegisterCollider<MeshCollider>("MeshCollider");
    RegisterCollider<TriangleSourceCollider>("TriangleSourceCollider");
}

}  // namespace engine
