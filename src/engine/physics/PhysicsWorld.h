#pragma once
// The physics world of one scene: bodies, colliders, the layer collision matrix, the fixed step, contact
// callbacks and queries. The engine makes one per scene, registers it on the scene
// (`scene.SetService<PhysicsWorld>(&world)` or Attach) and makes it current for the static Physics queries.
// Each fixed step the engine runs the scene's FixedUpdate, then Step, then DispatchContacts. A world that is
// destroyed before its scene must be taken off the scene's services first.
//
// Contacts: after each step the touching pairs (solid contacts with a point at non-positive distance, and
// trigger overlaps) are compared with the previous step's. DispatchContacts then calls, on every running
// component of both objects (and of the objects carrying their bodies), first every enter, then every stay,
// then every exit: OnCollision* for solid pairs, OnTrigger* when either side is a trigger. Solid pairs
// report only when at least one side is a dynamic body; trigger pairs when at least one side has a body.
// Callbacks may destroy objects, add components or disable colliders: calls to objects that are gone or
// going are skipped. When a collider leaves the world (disabled, deactivated or destroyed) its partners that
// are still running get their exit calls at once, while it still exists; the leaving side gets none.
// Sleeping bodies keep their contacts (their pairs stay). Steps without a dispatch between them keep their
// enters and exits for the next one; stays describe the last step. The solver starts slowing an approach a
// step before the surfaces meet, so an enter reports the relative velocity from before that step and the
// impulse of both steps.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class PhysicsSettings;
class Scene;
class TriangleSourceCollider;

/// Figures for the automation driver and the debug overlay.
struct PhysicsStats {
    int BodyCount = 0;
    int AwakeBodyCount = 0;
    int ColliderCount = 0;
    int ContactPairCount = 0;
    double LastStepMilliseconds = 0.0;
};

/// The simulation of one scene. Not copyable; components find it through the scene's services.
class PhysicsWorld {
public:
    static constexpr int kLayerCount = 32;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Registers this world as the scene's physics service and takes in the bodies and colliders already
    /// running there.
    void Attach(Scene& scene);

    glm::vec3 Gravity() const;
    void SetGravity(const glm::vec3& gravity);

    /// Whether objects on layers a and b collide (and report contacts). Default: every pair collides.
    void SetLayerCollision(int a, int b, bool collide);
    bool GetLayerCollision(int a, int b) const;
    /// Gravity and the layer matrix from content (every pair not listed collides).
    void ApplySettings(const PhysicsSettings& settings);

    /// One fixed step of exactly `fixedDelta` seconds (no substeps): transforms in, simulate, transforms out,
    /// contact pairs collected. A step of zero or less does nothing.
    void Step(float fixedDelta);
    /// Calls the contact hooks for the pairs found by the last step.
    void DispatchContacts();
    /// Blends interpolated bodies' transforms between their last two step poses (alpha 0..1: the fraction of
    /// a fixed step that has passed since the last one).
    void InterpolateTransforms(float alpha);
    /// Forgets every body, collider and contact without callbacks. Call it before unloading the scene, or
    /// the colliders leaving one by one give exit calls to those still there. Components that were simulated
    /// stay out of the world until they are enabled again.
    void Clear();

    /// Nearest hit along the ray within maxDistance on the layers of `layerMask`. Triggers only when asked.
    /// Rays starting inside a collider do not hit it.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                 RaycastHit& hit, bool hitTriggers = false);
    /// Every collider hit along the ray (the nearest hit of each), nearest first.
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                       uint32_t layerMask, bool hitTriggers = false);
    /// Nearest hit of a sphere swept along the ray. Colliders already overlapping the start are not reported.
    bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                    uint32_t layerMask, RaycastHit& hit, bool hitTriggers = false);
    /// Every collider touching or inside the sphere, each once.
    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                                         bool hitTriggers = false);

    /// The source of `collider` changed its triangles inside the box (source space); see
    /// TriangleSourceCollider::NotifyTrianglesChanged.
    void NotifyTrianglesChanged(TriangleSourceCollider& collider, const glm::vec3& min, const glm::vec3& max);

    PhysicsStats Stats() const;

private:
    friend struct PhysicsAccess;
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
