/*
 * Runs a rigid body simulation on Bullet and keeps it in step with the scene's transforms.
 * Registration only records bodies and colliders; FlushTopology later pairs each collider with the
 * nearest body at or above it and builds what Bullet needs. Step pushes scene edits into Bullet,
 * simulates once, writes poses back and collects contacts, which DispatchContacts hands out
 * afterwards. A body whose shape must be rebuilt leaves the world, is marked ShapeDirty and
 * rejoins through RebuildDirtyBodies, so its shape, mass and flags are settled before the
 * broadphase sees it.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <LinearMath/btAabbUtil2.h>

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/TriangleSourceShape.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Bullet reads a mass of zero as "static", so a dynamic body gets at least this much; a Mass of 0
// or -5 is simulated as 0.0001.
constexpr float kMinMass = 1e-4f;
// Bullet's default thresholds (0.8 m/s) would put a slowly sliding shovel to sleep.
constexpr float kSleepLinear = 0.1f;
// In radians per second. Bullet lets a body doze off only while it stays below both thresholds.
constexpr float kSleepAngular = 0.1f;
// Bodies this close to changed triangles drop their contacts with them.
constexpr float kNoticeMargin = 0.1f;

// The result serves as an index into LayerMatrix and as a shift count, so it must stay in range;
// layer -3 becomes 0.
int ClampLayer(int layer) {
    return std::clamp(layer, 0, PhysicsWorld::kLayerCount - 1);
}

// Per-step factor 1 / (1 + drag * dt) expressed as Bullet's damping, which scales by (1 - d)^dt.
float DampingFor(float drag, float delta) {
    // A delta of zero would divide by zero in the exponent below.
    if (drag <= 0.0f || delta <= 0.0f) {
        return 0.0f;
    }
    // With drag 2 and delta 0.02 this is 1 - 1.04^-50, about 0.859. Bullet then scales by
    // 0.141^0.02 = 0.9615 in that step, which is 1 / 1.04.
    return 1.0f - std::pow(1.0f + drag * delta, -1.0f / delta);
}

// How far a body may reach through a terrain triangle's plane and still count as lying on it.
constexpr float kSnapDepth = 0.05f;

// While Bullet tests a concave shape it wraps one triangle at a time: the wrapper's shape is the
// triangle, but its collision object is still the whole terrain. Both checks are needed, since
// triangles of ordinary meshes must keep their own normals.
bool IsSourceTriangle(const btCollisionObjectWrapper* w) {
    const ObjectInfo* info = InfoOf(w->getCollisionObject());
    return info && info->Source && w->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE;
}

// Terrain triangles come without neighbour information, so a body sliding over them catches on the edges
// between them (contact normals tilted by the edge, the body hops). A body that lies on a triangle's plane
// (reaching through it by no more than kSnapDepth) gets the triangle's face normal instead. A body beside a
// ledge reaches far through the top triangle's plane and keeps the normal the edge gave it.
bool SnapTerrainContact(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                        const btCollisionObjectWrapper* w1, int, int) {
    // Bullet may put the terrain on either side of the pair, so everything below works from the
    // triangle's side and is mapped back to A and B at the end.
    const bool triangleIsB = IsSourceTriangle(w1);
    if (!triangleIsB && !IsSourceTriangle(w0)) {
        return false;
    }
    const btCollisionObjectWrapper* tri = triangleIsB ? w1 : w0;
    const btCollisionObjectWrapper* other = triangleIsB ? w0 : w1;
    // The deepest point is found through a support vertex, which only convex shapes have. For a
    // compound body the wrapper holds the child shape and its pose, so the test applies to the
    // child.
    if (!other->getCollisionShape()->isConvex()) {
        return false;
    }
    const auto* triangle = static_cast<const btTriangleShape*>(tri->getCollisionShape());
    const btTransform& tt = tri->getWorldTransform();
    const btVector3 a = tt(triangle->m_vertices1[0]);
    btVector3 n = (tt(triangle->m_vertices1[1]) - a).cross(tt(triangle->m_vertices1[2]) - a);
    // The cross product's length is twice the triangle's area. A sliver gives no usable direction,
    // so Bullet's own normal stays.
    if (n.length2() < btScalar(1e-12)) {
        return false;
    }
    n.normalize();
    const btTransform& ot = other->getWorldTransform();
    // The triangle's winding does not matter: the normal is turned to the side where the body's
    // origin lies.
    if (n.dot(ot.getOrigin() - a) < 0) {
        n = -n;
    }
    const auto* convex = static_cast<const btConvexShape*>(other->getCollisionShape());
    // The support query works in the shape's own space, so the world direction -n is rotated by
    // the transposed basis, which is the inverse of a rotation. The result is the point of the
    // body that reaches furthest against the normal.
    const btVector3 deepest = ot(convex->localGetSupportingVertex(ot.getBasis().transpose() * -n));
    // A body reaching 0.02 below the plane is treated as lying on it and snaps; one reaching 0.3
    // below it is beside the triangle and keeps its normal.
    if (n.dot(a - deepest) > kSnapDepth) {
        return false;
    }
    // The point on the body stays; the one on the triangle moves onto its plane below it.
    const btVector3 onBody = triangleIsB ? cp.m_positionWorldOnA : cp.m_positionWorldOnB;
    // Signed along n, so it is negative when the point lies below the plane; a point 0.02 deep
    // gives -0.02.
    const btScalar distance = n.dot(onBody - a);
    const btVector3 onTriangle = onBody - n * distance;
    if (triangleIsB) {
        // Bullet's normal points from B towards A. With the triangle as B that is n itself, with
        // the triangle as A it is -n. The local point has to change as well, because Bullet
        // recomputes the world positions of a persistent contact from the local ones.
        cp.m_normalWorldOnB = n;
        cp.m_positionWorldOnB = onTriangle;
        cp.m_localPointB = tt.invXform(onTriangle);
    } else {
        cp.m_normalWorldOnB = -n;
        cp.m_positionWorldOnA = onTriangle;
        cp.m_localPointA = tt.invXform(onTriangle);
    }
    // The solver reads the penetration from here, so it has to be measured along the new normal.
    cp.m_distance1 = distance;
    return true;
}

// Wakes the dynamic bodies among the objects a broadphase box query reports. The upcast gives null
// for plain collision objects, so static colliders and triggers are passed over.
struct WakeCallback : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (auto* body = btRigidBody::upcast(object); body && !body->isStaticOrKinematicObject()) {
            body->activate(true);
        }
        return true;
    }
};

// Computed from the current shape and pose, not read from the broadphase, so it is right even
// before updateSingleAabb has run.
void ObjectAabb(const btCollisionObject& object, btVector3& min, btVector3& max) {
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Filtering

bool LayerFilter::Wanted(const ObjectInfo& a, const ObjectInfo& b) const {
    // A body without solid colliders is in the world only to move, so it pairs with nothing. Its
    // triggers are separate objects with their own info and are judged on their own.
    if (a.Empty || b.Empty) {
        return false;
    }
    // Keeps a body from meeting the triggers attached to it. Two objects without a body both have
    // null here and do not count as the same.
    if (a.Body && a.Body == b.Body) {
        return false;
    }
    // Testing one row is enough, because SetLayerCollision writes both directions.
    if (((*_matrix)[a.Layer] & (1u << b.Layer)) == 0) {
        return false;
    }
    // A trigger pair needs a body on at least one side, kinematic or not. A free trigger inside a
    // static wall therefore reports nothing, while a trigger carried by a body can meet a free
    // one.
    if (a.Trigger || b.Trigger) {
        return a.HasBody || b.HasBody;
    }
    // Two sides that are each static or kinematic cannot push one another, so no pair is made for
    // them.
    return a.Dynamic || b.Dynamic;
}

// Bullet calls this when two boxes begin to overlap and remembers the answer for that pair.
// Changing a layer or the matrix therefore has no effect on existing pairs until the object leaves
// and rejoins the world. Objects without an ObjectInfo fall back to Bullet's group and mask test.
bool LayerFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    const auto* o0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    const ObjectInfo* a = o0 ? InfoOf(o0) : nullptr;
    const ObjectInfo* b = o1 ? InfoOf(o1) : nullptr;
    if (!a || !b) {
        return (proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) != 0 &&
               (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) != 0;
    }
    return Wanted(*a, *b);
}

// ---------------------------------------------------------------------------------------------------------
// Construction

PhysicsWorld::Impl::Impl(PhysicsWorld& owner) : Owner(owner) {
    // All bits set: every layer collides with every other until SetLayerCollision clears a pair.
    LayerMatrix.fill(0xFFFFFFFFu);
    Configuration = std::make_unique<btDefaultCollisionConfiguration>();
    Dispatcher = std::make_unique<btCollisionDispatcher>(Configuration.get());
    Broadphase = std::make_unique<btDbvtBroadphase>();
    Solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    Filter = std::make_unique<LayerFilter>(LayerMatrix);
    // The Bullet world keeps raw pointers to the parts built above, so they have to outlive it.
    World = std::make_unique<btDiscreteDynamicsWorld>(Dispatcher.get(), Broadphase.get(), Solver.get(),
                                                      Configuration.get());
    World->getPairCache()->setOverlapFilterCallback(Filter.get());
    // Static objects move rarely; they refresh their boxes themselves when they do.
    World->setForceUpdateAllAabbs(false);
    World->setGravity(ToBt(Gravity));
    // This is a Bullet global, shared by all worlds in the process. It is called only for contacts
    // where an object carries CF_CUSTOM_MATERIAL_CALLBACK, which Place sets on source colliders.
    gContactAddedCallback = SnapTerrainContact;
}

PhysicsWorld::Impl::~Impl() {
    ClearAll();
}

// Takes everything out of Bullet before the states that own the objects and shapes are destroyed.
// Nulling the components' pointers keeps them from reaching freed states and lets them register
// again later.
void PhysicsWorld::Impl::ClearAll() {
    for (auto& body : Bodies) {
        RemoveBodyFromWorld(*body);
        PhysicsAccess::State(*body->Owner) = nullptr;
        PhysicsAccess::World(*body->Owner) = nullptr;
    }
    for (auto& collider : Colliders) {
        RemoveObjectFromWorld(*collider);
        PhysicsAccess::State(*collider->Owner) = nullptr;
        PhysicsAccess::World(*collider->Owner) = nullptr;
    }
    Bodies.clear();
    Colliders.clear();
    Sources.clear();
    Contacts.Clear();
    TopologyDirty = false;
}

// ---------------------------------------------------------------------------------------------------------
// Registration

void PhysicsWorld::Impl::RegisterCollider(Collider& collider) {
    // A component that already has a state is left alone, so registering twice is harmless.
    if (PhysicsAccess::State(collider)) {
        return;
    }
    auto state = std::make_unique<ColliderState>();
    state->Owner = &collider;
    state->Serial = NextSerial++;
    state->Index = Colliders.size();
    PhysicsAccess::State(collider) = state.get();
    PhysicsAccess::World(collider) = &Owner;
    Colliders.push_back(std::move(state));
    // Nothing is placed yet. FlushTopology looks for the body later, so it does not matter whether
    // the collider or its body registers first.
    TopologyDirty = true;
}

void PhysicsWorld::Impl::UnregisterCollider(Collider& collider, bool notify) {
    ColliderState* state = PhysicsAccess::State(collider);
    if (!state) {
        return;
    }
    // The state is destroyed by pop_back below, so the serial needed for the contact cleanup is
    // copied first.
    const uint32_t serial = state->Serial;
    Unplace(*state);
    const size_t index = state->Index;
    // Removes in constant time by moving the last state into the gap and correcting its Index.
    // Removing slot 1 of 4 puts the state from slot 3 into slot 1; for the last slot the swap
    // changes nothing.
    std::swap(Colliders[index], Colliders.back());
    Colliders[index]->Index = index;
    PhysicsAccess::State(collider) = nullptr;
    PhysicsAccess::World(collider) = nullptr;
    Colliders.pop_back();
    TopologyDirty = true;
    // Last: the exit calls may run game code that changes the world again.
    Contacts.RemoveCollider(serial, notify);
}

void PhysicsWorld::Impl::RegisterBody(Rigidbody& rigidbody) {
    if (PhysicsAccess::State(rigidbody)) {
        return;
    }
    auto state = std::make_unique<BodyState>();
    BodyState& b = *state;
    b.Owner = &rigidbody;
    b.Serial = NextSerial++;
    b.Index = Bodies.size();
    // The mass and inertia are placeholders that ApplyMass replaces below. There is no motion
    // state: poses go in through SyncBodies and come out through WriteBack.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &EmptyShape, btVector3(1, 1, 1));
    b.Body = std::make_unique<btRigidBody>(info);
    const Transform& t = rigidbody.GetTransform();
    const glm::vec3 position = t.Position();
    const glm::quat rotation = t.Rotation();
    const btTransform pose = ToBt(position, rotation);
    b.Body->setWorldTransform(pose);
    // Bullet takes a kinematic body's velocity from the difference between this pose and the world
    // pose. Left at the origin, it would give a huge velocity in the first step.
    b.Body->setInterpolationWorldTransform(pose);
    b.Body->setUserPointer(&b.Info);
    b.Body->setSleepingThresholds(kSleepLinear, kSleepAngular);
    b.Info.IsBody = true;
    b.Info.Body = &b;
    b.Info.HasBody = true;
    b.Info.Layer = ClampLayer(rigidbody.GetObject().Layer());
    // SyncBodies compares the transform with the written pose to spot edits, so starting equal
    // avoids a teleport in the first step.
    b.WrittenPosition = b.PreviousPosition = b.CurrentPosition = position;
    b.WrittenRotation = b.PreviousRotation = b.CurrentRotation = rotation;
    PhysicsAccess::State(rigidbody) = &b;
    PhysicsAccess::World(rigidbody) = &Owner;
    ApplyMass(b);
    ApplyDamping(b, LastDelta);
    ApplyConstraints(b);
    Bodies.push_back(std::move(state));
    TopologyDirty = true;
    // Without this, RebuildDirtyBodies would return early and a body that has no colliders would
    // never enter the world.
    BodiesPending = true;
}

void PhysicsWorld::Impl::UnregisterBody(Rigidbody& rigidbody) {
    BodyState* b = PhysicsAccess::State(rigidbody);
    if (!b) {
        return;
    }
    RemoveBodyFromWorld(*b);
    // A copy, because Unplace erases each collider from the very lists being walked.
    std::vector<ColliderState*> attached = b->Solids;
    attached.insert(attached.end(), b->Triggers.begin(), b->Triggers.end());
    for (ColliderState* s : attached) {
        Unplace(*s);
    }
    // A concave collider stays static and is in neither list, yet its Wanted still names this
    // body. Clearing it prevents a later match with a new state that happens to get the same
    // address.
    for (auto& c : Colliders) {
        if (c->Wanted == b) {
            c->Wanted = nullptr;
        }
    }
    const size_t index = b->Index;
    std::swap(Bodies[index], Bodies.back());
    Bodies[index]->Index = index;
    PhysicsAccess::State(rigidbody) = nullptr;
    PhysicsAccess::World(rigidbody) = nullptr;
    Bodies.pop_back();
    // Colliders that lost this body look for the next one further up at the coming flush.
    TopologyDirty = true;
}

// Places the collider anew under the body it had, and rebuilds at once so that the body is not
// absent from the world until the next step. A collider not yet placed needs nothing, since
// FlushTopology will read its current values.
void PhysicsWorld::Impl::RefreshCollider(ColliderState& state) {
    if (!state.Placed) {
        return;
    }
    BodyState* wanted = state.Wanted;
    Unplace(state);
    Place(state, wanted);
    RebuildDirtyBodies();
}

// ---------------------------------------------------------------------------------------------------------
// Placement: which collider goes where

BodyState* PhysicsWorld::Impl::FindBody(const Collider& collider) const {
    // The search begins at the collider's own object and goes up, so the nearest registered body
    // wins. A body that belongs to another PhysicsWorld is skipped and the search goes on.
    for (const Transform* t = &collider.GetTransform(); t; t = t->Parent()) {
        for (Rigidbody* rb : t->GetObject().GetComponents<Rigidbody>()) {
            if (BodyState* state = PhysicsAccess::State(*rb); state && PhysicsAccess::World(*rb) == &Owner) {
                return state;
            }
        }
    }
    return nullptr;
}

// Step calls this before and after syncing, because the sync can unplace colliders and take bodies
// out of the world. The flags make a call with nothing pending cheap.
void PhysicsWorld::Impl::FlushTopology() {
    if (RefilterPending) {
        RefilterPending = false;
        Refilter();
    }
    if (TopologyDirty) {
        TopologyDirty = false;
        for (size_t i = 0; i < Colliders.size(); ++i) {
            ColliderState& s = *Colliders[i];
            BodyState* wanted = FindBody(*s.Owner);
            // A collider is moved only when the body found for it has changed, so a topology
            // change elsewhere leaves its shape, pose and contacts alone.
            if (!s.Placed || s.Wanted != wanted) {
                Unplace(s);
                Place(s, wanted);
            }
        }
    }
    RebuildDirtyBodies();
}

// Ends in one of three ways: no usable shape and nothing in Bullet, a part of a body's shape
// without an object of its own, or a separate static or trigger object. The caller must have
// unplaced the collider first.
void PhysicsWorld::Impl::Place(ColliderState& s, BodyState* body) {
    Collider& c = *s.Owner;
    const Transform& t = c.GetTransform();
    // Keeps what FindBody answered even when the collider ends up static below. Otherwise
    // FlushTopology would see a difference and place a concave collider again on every topology
    // change.
    s.Wanted = body;
    const ShapeDesc desc = ShapeFactory::Describe(c, t.LossyScale());
    // Moving a collider to another body does not alter its description, so the shape built earlier
    // is used again.
    if (!s.Built.Shape || desc != s.Desc) {
        s.Built = ShapeFactory::Build(desc);
    }
    s.Desc = desc;
    const bool trigger = c.IsTrigger;
    s.Info = ObjectInfo{};
    s.Info.Collider = &s;
    s.Info.Trigger = trigger;
    s.Info.Layer = ClampLayer(c.GetObject().Layer());
    s.Info.Source = desc.Kind == ShapeDesc::Type::Source;
    // Set even when no shape could be built, so FlushTopology does not try again each time.
    // SyncColliders makes a new attempt once the description changes.
    s.Placed = true;
    if (!s.Built.Shape) {
        return;
    }
    if (body && !trigger && desc.IsConcave()) {
        if (!s.WarnedConcave) {
            s.WarnedConcave = true;
            Log::Warning(fmt::format("{} on '{}' is concave and stays static under the Rigidbody of '{}'",
                                     c.TypeName(), c.GetObject().Path(), body->Owner->GetObject().Path()));
        }
        // Bullet's concave shapes cannot move dynamically, so the collider continues as a static
        // object that follows its transform through SyncColliders.
        body = nullptr;
    }
    if (body && !trigger) {
        s.Body = body;
        body->Solids.push_back(&s);
        // The body has to leave before ShapeDirty is set: leaving is what sets BodiesPending, and
        // RebuildDirtyBodies does nothing without it.
        RemoveBodyFromWorld(*body);
        body->ShapeDirty = true;
        RelativePose(s, *body, s.PlacedPosition, s.PlacedRotation);
        return;
    }
    s.Body = body;
    if (body) {
        body->Triggers.push_back(&s);
        // Lets LayerFilter recognise the trigger and its own body as belonging together and skip
        // the pair.
        s.Info.Body = body;
        s.Info.HasBody = true;
    }
    s.PlacedPosition = t.Position();
    s.PlacedRotation = t.Rotation();
    s.Object = std::make_unique<btCollisionObject>();
    s.Object->setCollisionShape(s.Built.Shape.get());
    s.Object->setUserPointer(&s.Info);
    const btTransform pose = ObjectTransform(s, s.PlacedPosition, s.PlacedRotation);
    s.Object->setWorldTransform(pose);
    s.Object->setInterpolationWorldTransform(pose);
    if (trigger) {
        // Always awake, so overlaps with sleeping bodies are still seen; never pushes.
        s.Object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                    btCollisionObject::CF_KINEMATIC_OBJECT);
        s.Object->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        s.Object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        // Since only active objects get their boxes updated automatically, a sleeping static
        // object costs nothing per step, but whoever moves it must call updateSingleAabb.
        s.Object->forceActivationState(ISLAND_SLEEPING);
    }
    if (s.Info.Source) {
        // Makes Bullet call SnapTerrainContact for contacts with this object. It is added to the
        // flags set above, which would otherwise have overwritten it.
        s.Object->setCollisionFlags(s.Object->getCollisionFlags() |
                                    btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    }
    AddObjectToWorld(s);
    if (s.Info.Source) {
        Sources.push_back(&s);
    }
    // A static collider may appear inside or beside sleeping bodies, which would not react to it
    // until woken. A trigger pushes nothing, so it wakes nobody.
    if (!trigger && !s.Info.Source) {
        btVector3 min, max;
        ObjectAabb(*s.Object, min, max);
        WakeBodiesIn(min, max);
    }
}

// Undoes Place in all its outcomes and does no harm to an unplaced collider. Built, Desc and
// Wanted are kept, which lets Place reuse the shape and callers put the collider back under the
// same body.
void PhysicsWorld::Impl::Unplace(ColliderState& s) {
    if (s.Body) {
        BodyState& b = *s.Body;
        // With a body set, owning an object means the collider is a trigger; without one it is
        // part of the body's shape, which then has to be rebuilt.
        if (s.Object) {
            std::erase(b.Triggers, &s);
        } else {
            std::erase(b.Solids, &s);
            RemoveBodyFromWorld(b);
            b.ShapeDirty = true;
        }
        s.Body = nullptr;
    }
    if (s.Object) {
        if (s.InWorld && !s.Info.Trigger) {
            // Whatever rested on it must notice that it is gone.
            btVector3 min, max;
            // The box is measured while the object still exists and used after the removal, so
            // bodies wake up to a world without it.
            ObjectAabb(*s.Object, min, max);
            RemoveObjectFromWorld(s);
            WakeBodiesIn(min, max);
        }
        // Takes out triggers; a solid object has already left above, and the second call then
        // returns at once.
        RemoveObjectFromWorld(s);
        s.Object.reset();
    }
    std::erase(Sources, &s);
    s.Placed = false;
}

void PhysicsWorld::Impl::RelativePose(const ColliderState& s, const BodyState& body, glm::vec3& position,
                                      glm::quat& rotation) const {
    // Composed from the local transforms between the collider and the body, so the body's own motion adds no
    // rounding noise that would look like an edit.
    const Transform* bodyTransform = &body.Owner->GetTransform();
    glm::vec3 p(0.0f);
    glm::quat q(1.0f, 0.0f, 0.0f, 0.0f);
    const Transform* t = &s.Owner->GetTransform();
    for (; t && t != bodyTransform; t = t->Parent()) {
        // Applies each parent's scale, rotation and offset on the way up. A collider at (1, 0, 0)
        // below an object at (0, 2, 0) with scale 2 gives (1, 0, 0) first and (2, 2, 0) after the
        // parent.
        p = t->LocalPosition() + t->LocalRotation() * (t->LocalScale() * p);
        q = t->LocalRotation() * q;
    }
    if (!t) {
        // Not below the body (it was re-parented): fall back to world values.
        const Transform& ct = s.Owner->GetTransform();
        const glm::quat inverse = glm::inverse(bodyTransform->Rotation());
        position = inverse * (ct.Position() - bodyTransform->Position());
        rotation = inverse * ct.Rotation();
        return;
    }
    // The loop stops before the body, so the body's own scale is still missing. Bullet poses carry
    // no scale, which is why it goes into the position here.
    position = bodyTransform->LossyScale() * p;
    rotation = q;
}

// The shape's centre can differ from the collider's origin, and Offset turns with the collider: an
// offset of (0, 1, 0) turned 90 degrees about z becomes (-1, 0, 0). This pose is relative to the
// body; ObjectTransform does the same in world space.
btTransform PhysicsWorld::Impl::ChildTransform(const ColliderState& s) const {
    return ToBt(s.PlacedPosition + s.PlacedRotation * s.Desc.Offset, s.PlacedRotation);
}

btTransform PhysicsWorld::Impl::ObjectTransform(const ColliderState& s, const glm::vec3& position,
                                                const glm::quat& rotation) const {
    return ToBt(position + rotation * s.Desc.Offset, rotation);
}

// ---------------------------------------------------------------------------------------------------------
// Bodies

void PhysicsWorld::Impl::RebuildBody(BodyState& b) {
    // The body still points to the old shape until setCollisionShape below, so it must be out of
    // the world before the compound is freed.
    RemoveBodyFromWorld(b);
    b.Compound.reset();
    b.Direct = false;
    btCollisionShape* shape = &EmptyShape;
    // The collider's shape can be used directly only if its pose equals the body's: same object
    // and no offset. Everything else needs a compound to hold the child pose.
    if (b.Solids.size() == 1 && &b.Solids[0]->Owner->GetTransform() == &b.Owner->GetTransform() &&
        b.Solids[0]->Desc.Offset == glm::vec3(0.0f)) {
        shape = b.Solids[0]->Built.Shape.get();
        b.Direct = true;
    } else if (!b.Solids.empty()) {
        b.Compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.Solids.size()));
        // Children are added in the order of Solids. ResolveCollider and SyncColliders use a
        // child's index as an index into Solids, so the two orders must remain equal.
        for (ColliderState* s : b.Solids) {
            b.Compound->addChildShape(ChildTransform(*s), s->Built.Shape.get());
        }
        shape = b.Compound.get();
    }
    b.Body->setCollisionShape(shape);
    b.Info.Empty = b.Solids.empty();
    // ComputeInertia reads Solids and Direct, so this comes after both are settled. It also comes
    // before the body is added, because Bullet looks at the static and kinematic flags when a body
    // joins.
    ApplyMass(b);
    b.ShapeDirty = false;
    AddBodyToWorld(b);
}

void PhysicsWorld::Impl::RebuildDirtyBodies() {
    // Every body leaves the world before its shape turns dirty, so a world none has left has nothing to do.
    if (!BodiesPending) {
        return;
    }
    for (auto& body : Bodies) {
        if (body->ShapeDirty) {
            RebuildBody(*body);
        } else if (!body->InWorld) {
            AddBodyToWorld(*body);
        }
    }
    BodiesPending = false;
}

void PhysicsWorld::Impl::AddBodyToWorld(BodyState& b) {
    if (b.InWorld) {
        return;
    }
    World->addRigidBody(b.Body.get());
    b.InWorld = true;
    RayLayersDirty = true;
    // Bullet gives a joining body the world's gravity, so the body's own setting is applied again
    // afterwards.
    ApplyGravity(b);
}

void PhysicsWorld::Impl::RemoveBodyFromWorld(BodyState& b) {
    if (!b.InWorld) {
        return;
    }
    World->removeRigidBody(b.Body.get());
    b.InWorld = false;
    // Guarantees that the next RebuildDirtyBodies visits the body and brings it back.
    BodiesPending = true;
    RayLayersDirty = true;
}

void PhysicsWorld::Impl::AddObjectToWorld(ColliderState& s) {
    // Colliders that are part of a body, or have no shape, own no object and have nothing to add.
    if (s.InWorld || !s.Object) {
        return;
    }
    // Group and mask let everything through; the real decision is made by LayerFilter.
    World->addCollisionObject(s.Object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    s.InWorld = true;
    RayLayersDirty = true;
}

void PhysicsWorld::Impl::RemoveObjectFromWorld(ColliderState& s) {
    if (!s.InWorld) {
        return;
    }
    World->removeCollisionObject(s.Object.get());
    s.InWorld = false;
    RayLayersDirty = true;
}

btVector3 PhysicsWorld::Impl::ComputeInertia(const BodyState& b, float mass) const {
    if (b.Solids.empty()) {
        // As a solid ball of radius 0.5.
        return btVector3(1, 1, 1) * (0.1f * mass);
    }
    if (b.Direct) {
        btVector3 inertia;
        b.Solids[0]->Built.Shape->calculateLocalInertia(mass, inertia);
        return inertia;
    }
    // Each collider's share of the mass follows its volume; inertia about the object's origin.
    float total = 0.0f;
    for (const ColliderState* s : b.Solids) {
        total += ShapeFactory::Volume(s->Desc);
    }
    btMatrix3x3 sum;
    sum.setValue(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (const ColliderState* s : b.Solids) {
        // Volumes of 3 and 1 with a mass of 8 give 6 and 2. If no collider has any volume, the
        // mass is split evenly.
        const float share = total > 0.0f ? ShapeFactory::Volume(s->Desc) / total : 1.0f / b.Solids.size();
        const float m = mass * share;
        btVector3 local;
        s->Built.Shape->calculateLocalInertia(m, local);
        const btTransform child = ChildTransform(*s);
        const btMatrix3x3& r = child.getBasis();
        btMatrix3x3 diag;
        diag.setValue(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
        // Turns the child's diagonal inertia from its own axes into the body's axes.
        btMatrix3x3 rotated = r * diag * r.transpose();
        const btVector3 d = child.getOrigin();
        const btScalar dd = d.dot(d);
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                // Parallel axis theorem: moves the inertia from the child's centre to the body's
                // origin. For m = 2 and d = (3, 0, 0) it adds 0 about x and 18 about y and z.
                rotated[i][j] += m * ((i == j ? dd : 0) - d[i] * d[j]);
            }
        }
        for (int i = 0; i < 3; ++i) {
            sum[i] += rotated[i];
        }
    }
    // Bullet stores local inertia as one value per axis, so only the diagonal is passed on.
    return btVector3(sum[0][0], sum[1][1], sum[2][2]);
}

// Brings mass, kinematic state and inertia to Bullet, and keeps the values SyncSettings compares
// against. Mass is remembered as the user set it, not raised to kMinMass, or a Mass of 0 would
// look changed in each step.
void PhysicsWorld::Impl::ApplyMass(BodyState& b) {
    Rigidbody& rb = *b.Owner;
    btRigidBody& body = *b.Body;
    b.Mass = rb.Mass;
    b.IsKinematic = rb.IsKinematic;
    if (rb.IsKinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
        // The order matters: setMassProps with zero marks the body static, so that flag is cleared
        // only afterwards.
        body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        // A kinematic body that fell asleep would no longer have its pose changes picked up by
        // Bullet.
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        const float mass = std::max(rb.Mass, kMinMass);
        body.setCollisionFlags(body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                            btCollisionObject::CF_STATIC_OBJECT));
        body.setMassProps(mass, ComputeInertia(b, mass));
        // Bullet ignores ordinary state changes while deactivation is disabled. Without forcing
        // it, a body that was kinematic could never sleep again.
        if (body.getActivationState() == DISABLE_DEACTIVATION) {
            body.forceActivationState(ACTIVE_TAG);
        }
        body.activate(true);
    }
    // The world space tensor is derived from the local inertia and the rotation, so it is out of
    // date after setMassProps.
    body.updateInertiaTensor();
    b.Info.Dynamic = !rb.IsKinematic;
    // The gravity force Bullet keeps depends on the mass.
    ApplyGravity(b);
}

void PhysicsWorld::Impl::ApplyGravity(BodyState& b) {
    btRigidBody& body = *b.Body;
    b.UseGravity = b.Owner->UseGravity;
    if (b.UseGravity) {
        // The flag matters as much as the value: it stops Bullet from handing the body the world's
        // gravity again when it joins or when the world's gravity changes.
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBt(Gravity));
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsWorld::Impl::ApplyDamping(BodyState& b, float delta) {
    b.Drag = b.Owner->Drag;
    b.AngularDrag = b.Owner->AngularDrag;
    // The damping value depends on the step length, so SyncSettings has to convert again when the
    // delta changes.
    b.DampingDelta = delta;
    b.Body->setDamping(DampingFor(b.Drag, delta), DampingFor(b.AngularDrag, delta));
}

void PhysicsWorld::Impl::ApplyConstraints(BodyState& b) {
    const RigidbodyConstraints c = b.Owner->Constraints;
    b.Constraints = c;
    auto free = [c](RigidbodyConstraints axis) { return HasAll(c, axis) ? btScalar(0) : btScalar(1); };
    const btVector3 linear(free(RigidbodyConstraints::FreezePositionX),
                           free(RigidbodyConstraints::FreezePositionY),
                           free(RigidbodyConstraints::FreezePositionZ));
    const btVector3 angular(free(RigidbodyConstraints::FreezeRotationX),
                            free(RigidbodyConstraints::FreezeRotationY),
                            free(RigidbodyConstraints::FreezeRotationZ));
    btRigidBody& body = *b.Body;
    body.setLinearFactor(linear);
    body.setAngularFactor(angular);
    // A factor of zero stops new impulses along an axis but not motion already there. With
    // FreezePositionY a velocity of (2, -3, 1) becomes (2, 0, 1).
    body.setLinearVelocity(body.getLinearVelocity() * linear);
    body.setAngularVelocity(body.getAngularVelocity() * angular);
}

// Compares the Rigidbody's fields with the values applied last and passes on only what differs, so
// edits made between steps take effect at the next one.
void PhysicsWorld::Impl::SyncSettings(BodyState& b) {
    const Rigidbody& rb = *b.Owner;
    const int layer = ClampLayer(rb.GetObject().Layer());
    if (rb.IsKinematic != b.IsKinematic || layer != b.Info.Layer) {
        // Leaving and rejoining the world runs the broadphase filter again.
        RemoveBodyFromWorld(b);
        b.Info.Layer = layer;
        ApplyMass(b);
        // A body with a dirty shape stays out; RebuildBody adds it once its new shape is ready.
        if (!b.ShapeDirty) {
            AddBodyToWorld(b);
        }
    } else if (rb.Mass != b.Mass) {
        ApplyMass(b);
    }
    if (rb.UseGravity != b.UseGravity) {
        ApplyGravity(b);
    }
    if (rb.Drag != b.Drag || rb.AngularDrag != b.AngularDrag || LastDelta != b.DampingDelta) {
        ApplyDamping(b, LastDelta);
    }
    if (rb.Constraints != b.Constraints) {
        ApplyConstraints(b);
    }
}

// Moves a body without a path in between. Its velocity is kept, so a falling body goes on falling
// at the new place.
void PhysicsWorld::Impl::Teleport(BodyState& b, const glm::vec3& position, const glm::quat& rotation) {
    btRigidBody& body = *b.Body;
    const btTransform pose = ToBt(position, rotation);
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    body.setInterpolationLinearVelocity(body.getLinearVelocity());
    body.setInterpolationAngularVelocity(body.getAngularVelocity());
    if (b.InWorld) {
        // Contacts from the old place must not push the body at the new one.
        Broadphase->getOverlappingPairCache()->cleanProxyFromPairs(body.getBroadphaseHandle(),
                                                                   Dispatcher.get());
        // Done at once, because the colliders synced after this search for bodies to wake by their
        // broadphase boxes.
        World->updateSingleAabb(&body);
    }
    body.activate(true);
    // With both poses equal, InterpolateTransforms does not draw the body sliding from the old
    // place to the new one.
    b.PreviousPosition = b.CurrentPosition = position;
    b.PreviousRotation = b.CurrentRotation = rotation;
}

void PhysicsWorld::Impl::WakeBodiesIn(const btVector3& min, const btVector3& max) {
    WakeCallback wake;
    Broadphase->aabbTest(min, max, wake);
}

// A cheap test before a Bullet query: false means no object can match the mask, true only that one
// might. The layer sets are cached and rebuilt when objects join or leave, or when LayerChanges
// returns another number. With solids on layer 0 only, a mask of 1 << 3 gives false.
bool PhysicsWorld::Impl::BulletMayHit(uint32_t layerMask, bool hitTriggers) {
    const uint32_t stamp = SceneObject::LayerChanges();
    if (RayLayersDirty || stamp != RayLayersStamp) {
        RayLayersDirty = false;
        RayLayersStamp = stamp;
        SolidRayLayers = TriggerRayLayers = 0;
        // What the query filter admits: a body's object by the layers of its solid colliders, any other
        // object by its collider's layer.
        for (const auto& body : Bodies) {
            if (body->InWorld && !body->Info.Empty) {
                for (const ColliderState* s : body->Solids) {
                    SolidRayLayers |= 1u << ClampLayer(s->Owner->GetObject().Layer());
                }
            }
        }
        for (const auto& c : Colliders) {
            // Source colliders are left out, so a true result never stems from terrain.
            if (c->Object && c->InWorld && !c->Info.Source) {
                (c->Info.Trigger ? TriggerRayLayers : SolidRayLayers) |=
                    1u << ClampLayer(c->Owner->GetObject().Layer());
            }
        }
    }
    return (layerMask & (SolidRayLayers | (hitTriggers ? TriggerRayLayers : 0u))) != 0;
}

// Removing and adding drops the existing pairs and asks LayerFilter afresh about each overlap.
// Objects not in the world are skipped, since they meet the new matrix when they join.
void PhysicsWorld::Impl::Refilter() {
    for (auto& body : Bodies) {
        if (body->InWorld) {
            RemoveBodyFromWorld(*body);
            AddBodyToWorld(*body);
        }
    }
    for (auto& collider : Colliders) {
        if (collider->InWorld) {
            RemoveObjectFromWorld(*collider);
            AddObjectToWorld(*collider);
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// The step

void PhysicsWorld::Impl::SyncBodies() {
    for (auto& ptr : Bodies) {
        BodyState& b = *ptr;
        SyncSettings(b);
        Transform& t = b.Owner->GetTransform();
        const glm::vec3 position = t.Position();
        const glm::quat rotation = t.Rotation();
        if (b.IsKinematic) {
            // Bullet derives the kinematic velocity from the last pose to this one.
            const glm::vec3 p = b.HasTargetPosition ? b.TargetPosition : position;
            const glm::quat r = b.HasTargetRotation ? b.TargetRotation : rotation;
            b.Body->setWorldTransform(ToBt(p, r));
        } else if (b.HasTargetPosition || b.HasTargetRotation || position != b.WrittenPosition ||
                   rotation != b.WrittenRotation) {
            const glm::vec3 p = b.HasTargetPosition ? b.TargetPosition : position;
            const glm::quat r = b.HasTargetRotation ? b.TargetRotation : rotation;
            if (b.HasTargetPosition || b.HasTargetRotation) {
                t.SetPositionAndRotation(p, r);
            }
            Teleport(b, p, r);
            // Read back instead of copied from p and r: passing through the parents' transforms
            // can round the values, and the next step would take that for an edit.
            b.WrittenPosition = t.Position();
            b.WrittenRotation = t.Rotation();
            b.HasTargetPosition = b.HasTargetRotation = false;
        }
        // Taken before the solver runs, so contacts can report the speed at impact and not what is
        // left after the bounce.
        b.StepVelocity = ToGlm(b.Body->getLinearVelocity());
    }
}

void PhysicsWorld::Impl::SyncColliders() {
    for (size_t i = 0; i < Colliders.size(); ++i) {
        ColliderState& s = *Colliders[i];
        if (!s.Placed) {
            continue;
        }
        Collider& c = *s.Owner;
        if (c.IsTrigger != s.Info.Trigger) {
            Unplace(s);
            // Solid and trigger colliders are stored differently, so the collider is only taken
            // out here. The second FlushTopology in Step puts it back in its new role.
            TopologyDirty = true;
            continue;
        }
        const Transform& t = c.GetTransform();
        const ShapeDesc desc = ShapeFactory::Describe(c, t.LossyScale());
        if (desc != s.Desc) {
            // The first flush of the step has just confirmed Wanted, so the body need not be
            // searched again.
            BodyState* wanted = s.Wanted;
            Unplace(s);
            Place(s, wanted);
            continue;
        }
        const int layer = ClampLayer(c.GetObject().Layer());
        if (s.Object) {
            if (layer != s.Info.Layer) {
                s.Info.Layer = layer;
                // The broadphase asks the filter only about new overlaps, so a changed layer
                // counts only after rejoining.
                RemoveObjectFromWorld(s);
                AddObjectToWorld(s);
            }
            const glm::vec3 position = t.Position();
            const glm::quat rotation = t.Rotation();
            if (position == s.PlacedPosition && rotation == s.PlacedRotation) {
                continue;
            }
            btVector3 oldMin, oldMax;
            // The old box is saved before the move and merged with the new one, so bodies that
            // rested on the collider wake as well as those it now touches. Moving a floor from
            // heights 0..1 to 5..6 wakes bodies in 0..6.
            ObjectAabb(*s.Object, oldMin, oldMax);
            s.PlacedPosition = position;
            s.PlacedRotation = rotation;
            const btTransform pose = ObjectTransform(s, position, rotation);
            s.Object->setWorldTransform(pose);
            s.Object->setInterpolationWorldTransform(pose);
            if (s.InWorld) {
                World->updateSingleAabb(s.Object.get());
            }
            if (!s.Info.Trigger) {
                btVector3 min, max;
                ObjectAabb(*s.Object, min, max);
                min.setMin(oldMin);
                max.setMax(oldMax);
                WakeBodiesIn(min, max);
            }
        } else if (s.Body) {
            // Only recorded. Collisions of a body follow the layer of the Rigidbody's object, not
            // that of its parts.
            s.Info.Layer = layer;
            glm::vec3 position;
            glm::quat rotation;
            RelativePose(s, *s.Body, position, rotation);
            if (position == s.PlacedPosition && rotation == s.PlacedRotation) {
                continue;
            }
            s.PlacedPosition = position;
            s.PlacedRotation = rotation;
            BodyState& b = *s.Body;
            // The position in Solids is also the child's index in the compound.
            auto it = std::find(b.Solids.begin(), b.Solids.end(), &s);
            if (b.Compound && it != b.Solids.end()) {
                b.Compound->updateChildTransform(static_cast<int>(it - b.Solids.begin()), ChildTransform(s),
                                                 true);
            } else {
                // Without a compound there is no child pose to change, so the body waits for the
                // next flush to be rebuilt.
                RemoveBodyFromWorld(b);
                b.ShapeDirty = true;
            }
        }
    }
}

void PhysicsWorld::Impl::WriteBack() {
    for (auto& ptr : Bodies) {
        BodyState& b = *ptr;
        if (!b.InWorld) {
            continue;
        }
        // Done for sleeping bodies too: their current pose stays, so both poses become equal and
        // interpolation comes to rest.
        b.PreviousPosition = b.CurrentPosition;
        b.PreviousRotation = b.CurrentRotation;
        Transform& t = b.Owner->GetTransform();
        const btTransform& pose = b.Body->getWorldTransform();
        if (b.IsKinematic) {
            b.CurrentPosition = ToGlm(pose.getOrigin());
            b.CurrentRotation = ToGlm(pose.getRotation());
            // A kinematic body normally follows its transform, so nothing is written to it. Only a
            // target pose has to be carried over, and it is used up here.
            if (b.HasTargetPosition || b.HasTargetRotation) {
                t.SetPositionAndRotation(b.CurrentPosition, b.CurrentRotation);
                b.HasTargetPosition = b.HasTargetRotation = false;
            }
        } else if (b.Body->isActive()) {
            b.CurrentPosition = ToGlm(pose.getOrigin());
            b.CurrentRotation = ToGlm(pose.getRotation());
            t.SetPositionAndRotation(b.CurrentPosition, b.CurrentRotation);
        }
        // Records the pose as the transform returns it, so the next SyncBodies does not mistake
        // this write for an edit and teleport the body.
        b.WrittenPosition = t.Position();
        b.WrittenRotation = t.Rotation();
    }
}

// Finds the collider behind one side of a contact. For a compound the index names the child; for
// other shapes it can be -1 or mean something else, so anything out of range falls back to the
// first solid collider. A body without solids gives null.
ColliderState* PhysicsWorld::Impl::ResolveCollider(const ObjectInfo& info, int childIndex) const {
    if (!info.IsBody) {
        return info.Collider;
    }
    const BodyState& b = *info.Body;
    if (b.Solids.empty()) {
        return nullptr;
    }
    if (b.Direct || childIndex < 0 || childIndex >= static_cast<int>(b.Solids.size())) {
        return b.Solids[0];
    }
    return b.Solids[childIndex];
}

void PhysicsWorld::Impl::CollectContacts() {
    Contacts.BeginStep();
    auto side = [](const ColliderState& s) {
        ContactTracker::SideInfo info;
        info.Owner = s.Owner;
        info.Serial = s.Serial;
        if (s.Body) {
            info.Body = s.Body->Owner;
            info.Velocity = s.Body->StepVelocity;
        }
        return info;
    };
    const int count = Dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = Dispatcher->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        int touching = -1;
        // Bullet keeps points that are merely close, with a positive distance. Distances 0.01 and
        // -0.002 make point 1 the touching one; 0.01 and 0.02 leave -1, and the pair counts as
        // approaching.
        for (int j = 0; j < points && touching < 0; ++j) {
            if (m->getContactPoint(j).getDistance() <= 0.0f) {
                touching = j;
            }
        }
        if (points == 0) {
            continue;
        }
        const ObjectInfo* a = InfoOf(m->getBody0());
        const ObjectInfo* b = InfoOf(m->getBody1());
        if (!a || !b) {
            continue;
        }
        const btManifoldPoint& p = m->getContactPoint(touching < 0 ? 0 : touching);
        // Index 0 belongs to body 0 and index 1 to body 1, so the sides must not be mixed up.
        ColliderState* ca = ResolveCollider(*a, p.m_index0);
        ColliderState* cb = ResolveCollider(*b, p.m_index1);
        if (!ca || !cb) {
            continue;
        }
        const bool trigger = a->Trigger || b->Trigger;
        // The same rule as in LayerFilter: without a trigger, at least one side has to be dynamic.
        if (!trigger && !a->Dynamic && !b->Dynamic) {
            continue;
        }
        if (touching >= 0) {
            Contacts.AddManifold(side(*ca), side(*cb), trigger, *m);
        } else if (!trigger) {
            Contacts.AddApproach(side(*ca), side(*cb), *m);
        }
    }
    Contacts.EndStep();
}

// ---------------------------------------------------------------------------------------------------------
// PhysicsWorld

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>(*this)) {}

// Defined here, where Impl is a complete type, as the unique_ptr needs to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Attach(Scene& scene) {
    scene.SetService<PhysicsWorld>(this);
    for (Rigidbody* body : scene.FindObjectsOfType<Rigidbody>(false)) {
        // Components that already belong to a world, this one or another, are skipped, so
        // attaching twice adds nothing twice.
        if (body->IsActiveAndEnabled() && !PhysicsAccess::World(*body)) {
            _impl->RegisterBody(*body);
        }
    }
    for (Collider* collider : scene.FindObjectsOfType<Collider>(false)) {
        if (collider->IsActiveAndEnabled() && !PhysicsAccess::World(*collider)) {
            _impl->RegisterCollider(*collider);
        }
    }
}

glm::vec3 PhysicsWorld::Gravity() const {
    return _impl->Gravity;
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    Impl& w = *_impl;
    w.Gravity = gravity;
    w.World->setGravity(ToBt(gravity));
    // Bullet's own setGravity skips sleeping bodies and cannot reach those outside the world, so
    // each body is updated here. Waking them makes resting bodies respond to the new direction.
    for (auto& body : w.Bodies) {
        w.ApplyGravity(*body);
        if (!body->IsKinematic) {
            body->Body->activate(true);
        }
    }
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) {
        return;
    }
    Impl& w = *_impl;
    const uint32_t before = w.LayerMatrix[a];
    // Both rows are written to keep the matrix symmetric: for layers 2 and 5, bit 5 of row 2 and
    // bit 2 of row 5.
    if (collide) {
        w.LayerMatrix[a] |= 1u << b;
        w.LayerMatrix[b] |= 1u << a;
    } else {
        w.LayerMatrix[a] &= ~(1u << b);
        w.LayerMatrix[b] &= ~(1u << a);
    }
    // Refiltering touches every object, so it is requested only on a real change and done once at
    // the next flush, however many pairs were edited.
    if (w.LayerMatrix[a] != before) {
        w.RefilterPending = true;
    }
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) {
        return false;
    }
    return (_impl->LayerMatrix[a] & (1u << b)) != 0;
}

void PhysicsWorld::Step(float fixedDelta) {
    // Written as a negation so that NaN is turned away along with zero and negative values.
    if (!(fixedDelta > 0.0f)) {
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    Impl& w = *_impl;
    w.LastDelta = fixedDelta;
    w.FlushTopology();
    w.SyncBodies();
    w.SyncColliders();
    // Places again what SyncColliders took out and rebuilds changed bodies. Without it they would
    // be missing from the simulation for this step.
    w.FlushTopology();
    // One internal step of exactly fixedDelta: no substeps, no interpolation inside Bullet.
    w.World->stepSimulation(fixedDelta, 0, fixedDelta);
    // Boxes as they are after the step, for the queries made before the next one.
    w.World->updateAabbs();
    w.WriteBack();
    w.CollectContacts();
    w.LastStepMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Kept apart from Step because the calls may run game code that adds or removes bodies, which must
// not happen while Step is walking its lists.
void PhysicsWorld::DispatchContacts() {
    _impl->Contacts.Dispatch();
}

// Blends between the last two step poses for display. Only the transform changes, not Bullet's
// pose, so the simulation is unaffected.
void PhysicsWorld::InterpolateTransforms(float alpha) {
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    for (auto& ptr : _impl->Bodies) {
        BodyState& b = *ptr;
        if (!b.InWorld || b.IsKinematic || b.Owner->Interpolate != RigidbodyInterpolation::Interpolate) {
            continue;
        }
        Transform& t = b.Owner->GetTransform();
        // With alpha 0.25, heights 1.0 and 1.2 give 1.05.
        t.SetPositionAndRotation(glm::mix(b.PreviousPosition, b.CurrentPosition, alpha),
                                 glm::slerp(b.PreviousRotation, b.CurrentRotation, alpha));
        // Marks the blended pose as the world's own write; otherwise the next SyncBodies would
        // teleport the body to it.
        b.WrittenPosition = t.Position();
        b.WrittenRotation = t.Rotation();
    }
}

void PhysicsWorld::Clear() {
    _impl->ClearAll();
}

// Call this after editing a source's triangles. The box is given in the collider's unscaled local
// space. A collider that is not in this world is ignored.
void PhysicsWorld::NotifyTrianglesChanged(TriangleSourceCollider& collider, const glm::vec3& min,
                                          const glm::vec3& max) {
    Impl& w = *_impl;
    ColliderState* s = PhysicsAccess::State(collider);
    if (!s || PhysicsAccess::World(collider) != this || !s->Object || !s->InWorld ||
        s->Desc.Kind != ShapeDesc::Type::Source) {
        return;
    }
    btCollisionObject* object = s->Object.get();
    // The cast relies on the Kind check above. The shape's bounds come first, since
    // updateSingleAabb reads them.
    static_cast<TriangleSourceShape*>(s->Built.Shape.get())->RefreshBounds();
    w.World->updateSingleAabb(object);

    const btVector3 scale = ToBt(s->Desc.Scale);
    btVector3 lo = ToBt(min) * scale, hi = ToBt(max) * scale;
    // A negative scale swaps the corners: x from 1 to 2 with scale -1 gives -1 and -2, which have
    // to be sorted into -2 and -1.
    btVector3 localMin = lo, localMax = lo;
    localMin.setMin(hi);
    localMax.setMax(hi);
    btVector3 worldMin, worldMax;
    btTransformAabb(localMin, localMax, kNoticeMargin, object->getWorldTransform(), worldMin, worldMax);

    // Old contact points with triangles that are gone would keep a still body standing on nothing.
    const int count = w.Dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = w.Dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* other = nullptr;
        if (m->getBody0() == object) {
            other = m->getBody1();
        } else if (m->getBody1() == object) {
            other = m->getBody0();
        } else {
            continue;
        }
        btVector3 otherMin, otherMax;
        ObjectAabb(*other, otherMin, otherMax);
        // Only bodies near the change lose their contacts; the rest of the terrain's contacts
        // stay, so bodies elsewhere can go on sleeping.
        if (TestAabbAgainstAabb2(otherMin, otherMax, worldMin, worldMax)) {
            m->clearManifold();
            const_cast<btCollisionObject*>(other)->activate(true);
        }
    }
    // Also reaches sleeping bodies that had no contact with this collider, such as one that new
    // triangles now run through.
    w.WakeBodiesIn(worldMin, worldMax);
}

PhysicsStats PhysicsWorld::Stats() const {
    const Impl& w = *_impl;
    PhysicsStats stats;
    stats.BodyCount = static_cast<int>(w.Bodies.size());
    for (const auto& body : w.Bodies) {
        // Kinematic bodies are kept active all the time and would inflate the count.
        if (body->InWorld && !body->IsKinematic && body->Body->isActive()) {
            ++stats.AwakeBodyCount;
        }
    }
    stats.ColliderCount = static_cast<int>(w.Colliders.size());
    stats.ContactPairCount = static_cast<int>(w.Contacts.PairCount());
    stats.LastStepMilliseconds = w.LastStepMilliseconds;
    return stats;
}

}  // namespace engine
