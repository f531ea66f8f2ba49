/*
 * Answers ray, sphere-sweep and overlap queries against the simulated colliders. Each query
 * rejects unusable input, calls FlushTopology, then hands Bullet a callback struct that collects
 * hits through a QueryFilter. The filter works in two stages: ObjectAllowed drops whole collision
 * objects early, and Resolve maps a reported hit to one collider and checks its layer. The two ray
 * queries keep triangle sources out of Bullet's pass, ask each source directly through
 * RaycastSource and merge the answers by distance; sweeps and overlaps leave the sources to
 * Bullet.
 */
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/physics/BulletMath.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

// Bullet needs a real end point, so an infinite maxDistance is cut to this length before origin +
// dir * maxDistance is computed.
constexpr float kMaxQueryDistance = 1e6f;

bool InMask(uint32_t mask, int layer) {
    // The range test must come before the shift, because shifting by a negative count or by 32 and
    // more is undefined. A mask of 5 (binary 101) admits layers 0 and 2 but not 1.
    return layer >= 0 && layer < PhysicsWorld::kLayerCount && ((mask >> layer) & 1u) != 0;
}

// Which colliders a query may report: the layer mask (the collider's own object's layer, also inside a
// compound), triggers only when asked, and optionally no triangle sources (rays ask the sources directly).
struct QueryFilter {
    const PhysicsAccess::WorldImpl* World = nullptr;
    uint32_t Mask = 0;
    bool HitTriggers = false;
    // Set for Bullet's pass of a ray query; without it a source could be hit there and again in
    // the query's own loop over the sources.
    bool SkipSources = false;

    bool ObjectAllowed(const btCollisionObject* object) const {
        const ObjectInfo* info = object ? InfoOf(object) : nullptr;
        if (!info || info->Empty) {
            return false;
        }
        // A body's info has no single Collider, and its colliders may sit on objects of different
        // layers, so neither the mask nor the Collider pointer below can be used yet.
        if (info->IsBody) {
            return true;  // decided per collider in Resolve
        }
        if ((SkipSources && info->Source) || (info->Trigger && !HitTriggers)) {
            return false;
        }
        // Reads the layer from the owner's object at query time, not from Info.Layer, which is
        // kept for collision filtering.
        return InMask(Mask, info->Collider->Owner->GetObject().Layer());
    }
    // Turns Bullet's object and child index into a collider. The mask is tested here because
    // bodies pass ObjectAllowed without a layer check. Null means the hit must not count.
    ColliderState* Resolve(const btCollisionObject* object, int childIndex) const {
        const ObjectInfo* info = InfoOf(object);
        ColliderState* c = info ? World->ResolveCollider(*info, childIndex) : nullptr;
        if (!c || !InMask(Mask, c->Owner->GetObject().Layer())) {
            return nullptr;
        }
        return c;
    }
};

// Field by field into the caller's hit: a hit assembled in a temporary and copied whole makes the copy's wide
// loads wait for the narrow stores that built it.
void FillHit(RaycastHit& hit, const ColliderState& c, const glm::vec3& point, const glm::vec3& normal,
             float distance) {
    hit.Point = point;
    hit.Normal = normal;
    hit.Distance = distance;
    hit.Collider = c.Owner;
    hit.Object = &c.Owner->GetObject();
    hit.Body = c.Body ? c.Body->Owner : nullptr;
}

RaycastHit MakeHit(const ColliderState& c, const glm::vec3& point, const glm::vec3& normal, float distance) {
    RaycastHit hit;
    FillHit(hit, c, point, normal, distance);
    return hit;
}

// Bullet says with each hit whether its normal is already in world space; if not, the object's
// rotation is applied.
glm::vec3 WorldNormal(const btCollisionObject& object, const btVector3& normal, bool inWorldSpace) {
    btVector3 n = inWorldSpace ? normal : object.getWorldTransform().getBasis() * normal;
    return glm::normalize(ToGlm(n));
}

// Fraction is the share of the ray's length, so a fraction of 0.25 on a ray of 40 units is a
// distance of 10.
struct RayHitRecord {
    ColliderState* Collider = nullptr;
    btScalar Fraction = 1;
    glm::vec3 Normal{0.0f};
};

struct ClosestRay : btCollisionWorld::RayResultCallback {
    QueryFilter Filter;
    RayHitRecord Best;

    // Replaces Bullet's default group and mask test, so the world's layer collision matrix does
    // not influence what a query sees.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Filter.ObjectAllowed(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound shape Bullet passes the child's index in m_triangleIndex; without shape
        // info, -1 stands for no child.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderState* c = Filter.Resolve(r.m_collisionObject, child);
        // A rejected hit returns the old fraction. Returning its own would shorten the ray and
        // hide an admissible collider behind it.
        if (!c || r.m_hitFraction > m_closestHitFraction) {
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        Best = {c, r.m_hitFraction,
                WorldNormal(*r.m_collisionObject, r.m_hitNormalLocal, normalInWorldSpace)};
        return r.m_hitFraction;
    }
};

// Collects hits in the order Bullet meets them, possibly several for one collider; RaycastAll
// sorts and thins them.
struct AllRays : btCollisionWorld::RayResultCallback {
    QueryFilter Filter;
    std::vector<RayHitRecord> Hits;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Filter.ObjectAllowed(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        if (ColliderState* c = Filter.Resolve(r.m_collisionObject, child)) {
            m_collisionObject = r.m_collisionObject;
            Hits.push_back({c, r.m_hitFraction,
                            WorldNormal(*r.m_collisionObject, r.m_hitNormalLocal, normalInWorldSpace)});
        }
        return m_closestHitFraction;  // keep going: every hit along the ray
    }
};

struct ClosestSweep : btCollisionWorld::ConvexResultCallback {
    QueryFilter Filter;
    ColliderState* Hit = nullptr;
    glm::vec3 Point{0.0f};
    glm::vec3 Normal{0.0f};

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Filter.ObjectAllowed(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderState* c = Filter.Resolve(r.m_hitCollisionObject, child);
        if (!c || r.m_hitFraction > m_closestHitFraction) {
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        Hit = c;
        // Despite its name, m_hitPointLocal holds a world position in a convex sweep, so it is not
        // transformed, unlike the normal.
        Point = ToGlm(r.m_hitPointLocal);
        Normal = WorldNormal(*r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorldSpace);
        return r.m_hitFraction;
    }
};

struct Overlap : btCollisionWorld::ContactResultCallback {
    QueryFilter Filter;
    const btCollisionObject* Probe = nullptr;
    std::vector<ColliderState*> Found;
    std::unordered_set<ColliderState*> Seen;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Filter.ObjectAllowed(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports nearby points that are still apart, with a positive distance.
        // Exactly touching, at distance 0, counts as an overlap.
        if (cp.getDistance() > 0) {
            return 0;
        }
        // The probe may be on either side of the pair, so the other object and its child index
        // have to be picked from the same side.
        const bool probeFirst = w0->getCollisionObject() == Probe;
        const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        ColliderState* c = Filter.Resolve(other, probeFirst ? index1 : index0);
        // One collider can yield several contact points. The set admits it once, while Found keeps
        // the order of first contact.
        if (c && Seen.insert(c).second) {
            Found.push_back(c);
        }
        return 0;
    }
};

// A ray in a triangle source's own space, answered by the source and turned back into world values.
bool RaycastSource(const ColliderState& s, const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
                   RaycastHit& hit) {
    const auto* source = static_cast<const ITriangleSource*>(s.Desc.Data);
    if (!source || !s.Object) {
        return false;
    }
    const btTransform& pose = s.Object->getWorldTransform();
    const btMatrix3x3& basis = pose.getBasis();
    // Non-finite input is kept off the shortcut below because the matrix path would give different
    // values: infinity times a zero entry is NaN.
    glm::vec3 localOrigin, localDir;
    // An unrotated, unscaled source (the terrain) only moves the ray: the same values without the matrices.
    const bool translated = s.Desc.Scale == glm::vec3(1.0f) && basis == btMatrix3x3::getIdentity() &&
                            std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(origin.z) &&
                            std::isfinite(dir.x) && std::isfinite(dir.y) && std::isfinite(dir.z);
    // The lower bound prevents a division by zero when an axis is scaled flat.
    const glm::vec3 scale = translated ? glm::vec3(1.0f) : glm::max(s.Desc.Scale, glm::vec3(1e-6f));
    if (translated) {
        localOrigin = origin - ToGlm(pose.getOrigin());
        localDir = dir;
    } else {
        const btTransform inverse = pose.inverse();
        // Undoes the pose first and the scale second, the reverse of how local triangles are
        // placed in the world. The direction takes only the rotation, since a translation has no
        // meaning for it.
        localOrigin = ToGlm(inverse(ToBt(origin))) / scale;
        localDir = ToGlm(inverse.getBasis() * ToBt(dir)) / scale;
    }
    // Local units per world unit along the ray. With a uniform scale of 2 it is 0.5: a limit of 10
    // becomes 5 in local space, and a local hit at 3 becomes 3 / 0.5 = 6 in the world.
    const float stretch = glm::length(localDir);
    if (stretch <= 0.0f) {
        return false;
    }
    // A unit stretch (any unscaled source) changes nothing: skip the divisions, whose latency the hit waits
    // on.
    const bool stretched = stretch != 1.0f;
    if (stretched) {
        localDir /= stretch;
    }
    RaycastHit local;
    if (!source->Raycast(localOrigin, localDir, maxDistance * stretch, local)) {
        return false;
    }
    const float distance = stretched ? local.Distance / stretch : local.Distance;
    if (distance > maxDistance) {
        return false;
    }
    // Normals are divided by the scale so they stay perpendicular to the stretched surface. With
    // scale (2, 1, 1), the edge (1, -1, 0) becomes (2, -1, 0) and the normal (1, 1, 0) becomes
    // (0.5, 1, 0); their dot product is still 0.
    const glm::vec3 normal =
        glm::normalize(translated ? local.Normal : ToGlm(basis * ToBt(local.Normal / scale)));
    // The point is rebuilt from the world ray, so Point and Distance agree. This is the only write
    // to the hit, so a miss leaves it untouched.
    FillHit(hit, s, origin + dir * distance, normal, distance);
    return true;
}

// Normalises the direction and caps maxDistance in place; callers must use the capped value to
// turn fractions into distances. The negated comparisons also reject NaN.
bool PrepareRay(const glm::vec3& direction, float& maxDistance, glm::vec3& dir) {
    const float length = glm::length(direction);
    if (!(length > 1e-12f) || !(maxDistance > 0.0f)) {
        return false;
    }
    dir = direction / length;
    maxDistance = std::min(maxDistance, kMaxQueryDistance);
    return true;
}

}  // namespace

// Finds the nearest hit of Bullet's objects and the triangle sources together. When it returns
// false, the caller's hit has not been written.
bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           uint32_t layerMask, RaycastHit& hit, bool hitTriggers) {
    glm::vec3 dir;
    if (!PrepareRay(direction, maxDistance, dir)) {
        return false;
    }
    Impl& w = *_impl;
    w.FlushTopology();
    bool found = false;
    // The ground masks admit nothing but the terrain's sources: no walk of Bullet's broadphase then.
    if (w.BulletMayHit(layerMask, hitTriggers)) {
        ClosestRay ray;
        ray.Filter = {&w, layerMask, hitTriggers, true};
        w.World->rayTest(ToBt(origin), ToBt(origin + dir * maxDistance), ray);
        if (ray.Best.Collider) {
            const float distance = ray.Best.Fraction * maxDistance;
            FillHit(hit, *ray.Best.Collider, origin + dir * distance, ray.Best.Normal, distance);
            found = true;
        }
    }
    QueryFilter sources = {&w, layerMask, hitTriggers, false};
    for (ColliderState* s : w.Sources) {
        if (!sources.ObjectAllowed(s->Object.get())) {
            continue;
        }
        if (!found) {
            found = RaycastSource(*s, origin, dir, maxDistance, hit);
            continue;
        }
        RaycastHit sourceHit;
        // The best distance so far is the limit for the next source. With a hit at 12, a source is
        // searched only up to 12; a hit at 7 replaces the old one, a tie does not.
        if (RaycastSource(*s, origin, dir, hit.Distance, sourceHit) && sourceHit.Distance < hit.Distance) {
            FillHit(hit, *s, sourceHit.Point, sourceHit.Normal, sourceHit.Distance);
        }
    }
    return found;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, uint32_t layerMask, bool hitTriggers) {
    std::vector<RaycastHit> hits;
    glm::vec3 dir;
    if (!PrepareRay(direction, maxDistance, dir)) {
        return hits;
    }
    Impl& w = *_impl;
    w.FlushTopology();
    AllRays ray;
    ray.Filter = {&w, layerMask, hitTriggers, true};
    if (w.BulletMayHit(layerMask, hitTriggers)) {
        w.World->rayTest(ToBt(origin), ToBt(origin + dir * maxDistance), ray);
    }
    // Concave meshes report every triangle crossed; keep the nearest hit of each collider.
    std::sort(ray.Hits.begin(), ray.Hits.end(),
              [](const RayHitRecord& a, const RayHitRecord& b) { return a.Fraction < b.Fraction; });
    // The records are sorted by now, so the first one seen of a collider is its nearest.
    std::unordered_set<ColliderState*> seen;
    for (const RayHitRecord& r : ray.Hits) {
        if (seen.insert(r.Collider).second) {
            const float distance = r.Fraction * maxDistance;
            hits.push_back(MakeHit(*r.Collider, origin + dir * distance, r.Normal, distance));
        }
    }
    QueryFilter sources = {&w, layerMask, hitTriggers, false};
    for (ColliderState* s : w.Sources) {
        RaycastHit sourceHit;
        if (sources.ObjectAllowed(s->Object.get()) &&
            RaycastSource(*s, origin, dir, maxDistance, sourceHit)) {
            hits.push_back(sourceHit);
        }
    }
    // Merges the source hits, at most one for each source, into the list. Being stable, the sort
    // keeps Bullet's hits ahead of source hits at equal distance.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.Distance < b.Distance; });
    return hits;
}

// The reported distance is how far the sphere's centre travels, not how far the contact point
// lies. A sphere of radius 0.5 heading straight at a wall 10 units away hits at 9.5.
bool PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                              float maxDistance, uint32_t layerMask, RaycastHit& hit, bool hitTriggers) {
    glm::vec3 dir;
    if (!PrepareRay(direction, maxDistance, dir) || !(radius > 0.0f)) {
        return false;
    }
    Impl& w = *_impl;
    w.FlushTopology();
    btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * maxDistance));
    ClosestSweep sweep;
    // Sources stay in Bullet's pass here, because their own Raycast answers only thin rays.
    sweep.Filter = {&w, layerMask, hitTriggers, false};
    w.World->convexSweepTest(&sphere, from, to, sweep);
    if (!sweep.Hit) {
        return false;
    }
    hit = MakeHit(*sweep.Hit, sweep.Point, sweep.Normal, sweep.m_closestHitFraction * maxDistance);
    return true;
}

// Returns each overlapping collider once, in order of first contact and not by distance. A radius
// that is zero, negative or NaN gives an empty list.
std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                                                   bool hitTriggers) {
    std::vector<Collider*> out;
    if (!(radius > 0.0f)) {
        return out;
    }
    Impl& w = *_impl;
    w.FlushTopology();
    btSphereShape sphere(radius);
    // The probe is never added to the world; it and its shape only have to outlive the contactTest
    // call.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    Overlap overlap;
    overlap.Filter = {&w, layerMask, hitTriggers, false};
    // Must be set before the test, since Overlap compares against it to tell the probe from the
    // object it touches.
    overlap.Probe = &probe;
    w.World->contactTest(&probe, overlap);
    out.reserve(overlap.Found.size());
    for (ColliderState* c : overlap.Found) {
        out.push_back(c->Owner);
    }
    return out;
}

}  // namespace engine
