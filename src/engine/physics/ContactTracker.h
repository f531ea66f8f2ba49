#pragma once
// Contact pairs from one step to the next, and the enter/stay/exit calls they turn into (private to the
// physics module).

#include <btBulletDynamicsCommon.h>

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"

namespace engine {

class ContactTracker {
public:
    /// One side of a pair as the world sees it this step.
    struct SideInfo {
        engine::Collider* Owner = nullptr;
        uint32_t Serial = 0;
        Rigidbody* Body = nullptr;
        glm::vec3 Velocity{0.0f};
    };

    void BeginStep();
    /// Adds a manifold's points to the pair of a and b (a is the manifold's first object).
    void AddManifold(const SideInfo& a, const SideInfo& b, bool trigger,
                     const btPersistentManifold& manifold);
    /// A manifold whose points are all still apart: the solver is already slowing the approach, so the
    /// velocities and impulse of the first such step belong to the contact that follows.
    void AddApproach(const SideInfo& a, const SideInfo& b, const btPersistentManifold& manifold);
    /// Pairs not seen since BeginStep have ended.
    void EndStep();
    /// Enters, then stays, then exits of the steps since the last dispatch.
    void Dispatch();
    /// The collider left the world: its pairs end; with `notify` the partners that entered get their exit
    /// now.
    void RemoveCollider(uint32_t serial, bool notify);
    void Clear();
    size_t PairCount() const { return _pairs.size(); }

private:
    struct Side {
        Ref<engine::Collider> Owner;
        Ref<SceneObject> Object;
        Ref<Rigidbody> Body;
        Ref<SceneObject> BodyObject;
        uint32_t Serial = 0;
        Collision Data;
        bool Entered = false;
    };
    struct Pair {
        uint64_t Key = 0;
        bool Trigger = false;
        bool Removed = false;
        uint64_t SeenStep = 0;
        Side Sides[2];
    };
    struct Approach {
        uint64_t Step = 0;
        /// As seen from the side with the lower serial.
        glm::vec3 RelativeVelocity{0.0f};
        glm::vec3 Impulse{0.0f};
    };
    enum class Kind { Enter, Stay, Exit };

    static void UpdateSide(Side& side, const SideInfo& info);
    static glm::vec3 ToGlmPoint(const btManifoldPoint& p);
    static uint64_t KeyOf(const SideInfo& a, const SideInfo& b);
    void Deliver(Pair& pair, Kind kind);
    static void Send(Side& self, Side& other, Kind kind, bool trigger);

    uint64_t _step = 0;
    std::vector<std::shared_ptr<Pair>> _pairs;
    std::vector<std::shared_ptr<Pair>> _next;
    std::unordered_map<uint64_t, std::shared_ptr<Pair>> _byKey;
    std::unordered_map<uint64_t, Approach> _approaching;
    std::vector<std::shared_ptr<Pair>> _entered, _stayed, _exited;
};

}  // namespace engine
