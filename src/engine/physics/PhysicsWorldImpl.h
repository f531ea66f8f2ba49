#pragma once
// The inside of PhysicsWorld: the Bullet world, the registered bodies and colliders and how they are kept in
// step with the scene (private to the physics module).

#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/physics/ContactTracker.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsState.h"

namespace engine {

/// Broadphase filter: the layer matrix, parts of one body, and pairs that could never matter (static against
/// static or kinematic solids, bodies without colliders).
class LayerFilter : public btOverlapFilterCallback {
public:
    explicit LayerFilter(const std::array<uint32_t, PhysicsWorld::kLayerCount>& matrix) : _matrix(&matrix) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
    /// The same decision for two objects' infos.
    bool Wanted(const ObjectInfo& a, const ObjectInfo& b) const;

private:
    const std::array<uint32_t, PhysicsWorld::kLayerCount>* _matrix;
};

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& owner);
    ~Impl();

    PhysicsWorld& Owner;
    glm::vec3 Gravity{0.0f, -9.81f, 0.0f};
    std::array<uint32_t, kLayerCount> LayerMatrix;

    // Declared in the order Bullet needs them built (and torn down in reverse).
    std::unique_ptr<btDefaultCollisionConfiguration> Configuration;
    std::unique_ptr<btCollisionDispatcher> Dispatcher;
    std::unique_ptr<btDbvtBroadphase> Broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> Solver;
    std::unique_ptr<LayerFilter> Filter;
    std::unique_ptr<btDiscreteDynamicsWorld> World;
    btEmptyShape EmptyShape;

    std::vector<std::unique_ptr<ColliderState>> Colliders;
    std::vector<std::unique_ptr<BodyState>> Bodies;
    std::vector<ColliderState*> Sources;
    ContactTracker Contacts;
    uint32_t NextSerial = 1;
    bool TopologyDirty = false;
    bool RefilterPending = false;
    /// Some body may be out of the world or need its shape rebuilt (RebuildDirtyBodies has work).
    bool BodiesPending = false;
    /// The layers (as their objects have them now) of the colliders a ray can meet in Bullet's world, solid
    /// ones and triggers apart; triangle sources are not counted, rays ask them directly. Stale when Bullet's
    /// objects changed (RayLayersDirty) or any object changed its layer since RayLayersStamp.
    uint32_t SolidRayLayers = 0, TriggerRayLayers = 0;
    bool RayLayersDirty = true;
    uint32_t RayLayersStamp = 0;
    float LastDelta = 0.02f;
    double LastStepMilliseconds = 0.0;

    // Registration (from the components' OnEnable / OnDisable).
    void RegisterCollider(Collider& collider);
    void UnregisterCollider(Collider& collider, bool notify);
    void RegisterBody(Rigidbody& body);
    void UnregisterBody(Rigidbody& body);
    /// Rebuilds a collider's shape now (its mesh or source was replaced).
    void RefreshCollider(ColliderState& state);
    void ClearAll();

    // Keeping Bullet in step with the scene.
    /// Places new or moved colliders, rebuilds changed bodies and re-filters after layer changes.
    void FlushTopology();
    BodyState* FindBody(const Collider& collider) const;
    void Place(ColliderState& state, BodyState* body);
    void Unplace(ColliderState& state);
    void RebuildBody(BodyState& body);
    void RebuildDirtyBodies();
    void AddBodyToWorld(BodyState& body);
    void RemoveBodyFromWorld(BodyState& body);
    void AddObjectToWorld(ColliderState& state);
    void RemoveObjectFromWorld(ColliderState& state);
    void ApplyMass(BodyState& body);
    void ApplyGravity(BodyState& body);
    void ApplyDamping(BodyState& body, float delta);
    void ApplyConstraints(BodyState& body);
    /// Applies edited Rigidbody fields (and a changed layer) to Bullet.
    void SyncSettings(BodyState& body);
    btVector3 ComputeInertia(const BodyState& body, float mass) const;
    void RelativePose(const ColliderState& state, const BodyState& body, glm::vec3& position,
                      glm::quat& rotation) const;
    btTransform ChildTransform(const ColliderState& state) const;
    btTransform ObjectTransform(const ColliderState& state, const glm::vec3& position,
                                const glm::quat& rotation) const;
    void Teleport(BodyState& body, const glm::vec3& position, const glm::quat& rotation);
    void WakeBodiesIn(const btVector3& min, const btVector3& max);
    void Refilter();
    /// Whether a ray on these layers can meet anything in Bullet's world (everything but triangle sources).
    bool BulletMayHit(uint32_t layerMask, bool hitTriggers);

    // The step.
    void SyncBodies();
    void SyncColliders();
    void WriteBack();
    void CollectContacts();
    ColliderState* ResolveCollider(const ObjectInfo& info, int childIndex) const;
};

/// The physics module's way into the components' and the world's private parts.
struct PhysicsAccess {
    using WorldImpl = PhysicsWorld::Impl;
    static ColliderState*& State(Collider& c) { return c._state; }
    static ColliderState* State(const Collider& c) { return c._state; }
    static PhysicsWorld*& World(Collider& c) { return c._world; }
    static PhysicsWorld* World(const Collider& c) { return c._world; }
    static BodyState*& State(Rigidbody& r) { return r._state; }
    static BodyState* State(const Rigidbody& r) { return r._state; }
    static PhysicsWorld*& World(Rigidbody& r) { return r._world; }
    static PhysicsWorld* World(const Rigidbody& r) { return r._world; }
    static PhysicsWorld::Impl& Impl(PhysicsWorld& w) { return *w._impl; }
};

inline ObjectInfo* InfoOf(const btCollisionObject* object) {
    return static_cast<ObjectInfo*>(object->getUserPointer());
}

}  // namespace engine
