/*
 * Turns the manifolds of each physics step into enter, stay and exit calls on scene components. A
 * step runs BeginStep, then AddManifold and AddApproach for its manifolds, then EndStep, which
 * finds the ended pairs by comparing step numbers. Calls are queued meanwhile and go out in
 * Dispatch, which may cover several steps. Pairs are shared between the lists and the key map, so
 * a queued pair outlives its contact. RemoveCollider searches finished pairs and not `_next`, so
 * it belongs outside a running step.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <exception>

#include "engine/log/Log.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// A failing hook is logged and the dispatch goes on, as for the scene's own hooks.
template <class Fn>
void Guarded(SceneComponent& c, const char* hook, Fn&& fn) {
    RunHookGuarded(c, hook, std::forward<Fn>(fn));
}

}  // namespace

void ContactTracker::BeginStep() {
    ++_step;
    _next.clear();
    // Stays describe the latest step only; enters and exits wait for the next dispatch.
    _stayed.clear();
}

// Refs are rebuilt just when the owner or body differs. Entered is left alone because it has to
// last from step to step, while contacts and impulse start from zero for the new step.
void ContactTracker::UpdateSide(Side& side, const SideInfo& info) {
    if (side.Owner.Get() != info.Owner) {
        side.Owner = Ref<Collider>(info.Owner);
        side.Object = Ref<SceneObject>(&info.Owner->GetObject());
    }
    if (side.Body.Get() != info.Body) {
        side.Body = Ref<Rigidbody>(info.Body);
        side.BodyObject = Ref<SceneObject>(info.Body ? &info.Body->GetObject() : nullptr);
    }
    side.Serial = info.Serial;
    side.Data.Contacts.clear();
    side.Data.Impulse = glm::vec3(0.0f);
}

void ContactTracker::AddManifold(const SideInfo& a, const SideInfo& b, bool trigger,
                                 const btPersistentManifold& manifold) {
    // Sides[0] holds the lower serial whichever way round the manifold names the two objects, so a
    // side keeps its place, and its Entered flag, if the order flips between steps.
    const bool aLow = a.Serial < b.Serial;
    const SideInfo& low = aLow ? a : b;
    const SideInfo& high = aLow ? b : a;
    const uint64_t key = KeyOf(a, b);

    std::shared_ptr<Pair> pair;
    bool isNew = false;
    if (auto it = _byKey.find(key); it != _byKey.end()) {
        pair = it->second;
    } else {
        pair = std::make_shared<Pair>();
        pair->Key = key;
        _byKey.emplace(key, pair);
        isNew = true;
    }
    // Two colliders can share several manifolds in one step. The first one resets the sides and
    // queues the pair; later ones just add their points and impulses to it.
    if (pair->SeenStep != _step) {
        pair->SeenStep = _step;
        pair->Trigger = trigger;
        UpdateSide(pair->Sides[0], low);
        UpdateSide(pair->Sides[1], high);
        pair->Sides[0].Data.RelativeVelocity = high.Velocity - low.Velocity;
        pair->Sides[1].Data.RelativeVelocity = low.Velocity - high.Velocity;
        // A new contact takes over the approach recorded in the step before: at step 10 a record
        // from step 9 fits. Without it, the enter call would report velocities that the solver had
        // already reduced. The stored values are seen from the low side, hence the minus signs for
        // the other.
        if (auto it = _approaching.find(key);
            isNew && it != _approaching.end() && it->second.Step + 1 == _step) {
            pair->Sides[0].Data.RelativeVelocity = it->second.RelativeVelocity;
            pair->Sides[1].Data.RelativeVelocity = -it->second.RelativeVelocity;
            pair->Sides[0].Data.Impulse = it->second.Impulse;
            pair->Sides[1].Data.Impulse = -it->second.Impulse;
            _approaching.erase(it);
        }
        _next.push_back(pair);
        (isNew ? _entered : _stayed).push_back(pair);
    }
    // Trigger pairs report the overlap alone, so no points or impulses are gathered.
    if (trigger) {
        return;
    }
    // Bullet's normal on B points from B towards A: towards `a`, away from `b`.
    Collision& forA = pair->Sides[aLow ? 0 : 1].Data;
    Collision& forB = pair->Sides[aLow ? 1 : 0].Data;
    for (int i = 0; i < manifold.getNumContacts(); ++i) {
        const btManifoldPoint& p = manifold.getContactPoint(i);
        glm::vec3 point = ToGlmPoint(p);
        glm::vec3 normal(p.m_normalWorldOnB.x(), p.m_normalWorldOnB.y(), p.m_normalWorldOnB.z());
        float separation = p.getDistance();
        forA.Contacts.push_back({point, normal, separation});
        forB.Contacts.push_back({point, -normal, separation});
        // The impulse pushes `a` along the normal and `b` against it by the same amount, so the
        // two reports stay equal and opposite.
        forA.Impulse += normal * p.getAppliedImpulse();
        forB.Impulse -= normal * p.getAppliedImpulse();
    }
}

void ContactTracker::AddApproach(const SideInfo& a, const SideInfo& b, const btPersistentManifold& manifold) {
    const uint64_t key = KeyOf(a, b);
    if (_byKey.count(key)) {
        return;  // a pair that is coming apart
    }
    const bool aLow = a.Serial < b.Serial;
    Approach& approach = _approaching[key];
    // An approach goes on while it is seen in consecutive steps, and a gap starts it afresh. At
    // step 10 a record from step 9 or 10 is continued, one from step 7 is reset. A second manifold
    // in the same step therefore adds to the impulse without replacing the velocity.
    if (approach.Step + 1 != _step && approach.Step != _step) {
        // The first step of this approach: the velocities before the solver touched them.
        approach.RelativeVelocity = aLow ? b.Velocity - a.Velocity : a.Velocity - b.Velocity;
        approach.Impulse = glm::vec3(0.0f);
    }
    approach.Step = _step;
    for (int i = 0; i < manifold.getNumContacts(); ++i) {
        const btManifoldPoint& p = manifold.getContactPoint(i);
        const glm::vec3 normal(p.m_normalWorldOnB.x(), p.m_normalWorldOnB.y(), p.m_normalWorldOnB.z());
        approach.Impulse += (aLow ? normal : -normal) * p.getAppliedImpulse();
    }
}

// The smaller serial fills the upper 32 bits, so the key is the same for (a, b) and (b, a).
// Serials 7 and 3 both ways give (3 << 32) | 7.
uint64_t ContactTracker::KeyOf(const SideInfo& a, const SideInfo& b) {
    const uint32_t low = std::min(a.Serial, b.Serial);
    const uint32_t high = std::max(a.Serial, b.Serial);
    return (static_cast<uint64_t>(low) << 32) | high;
}

glm::vec3 ContactTracker::ToGlmPoint(const btManifoldPoint& p) {
    btVector3 mid = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * btScalar(0.5);
    return glm::vec3(mid.x(), mid.y(), mid.z());
}

void ContactTracker::EndStep() {
    // `_pairs` still holds the previous step's pairs here. Dropping the key makes a later touch of
    // the same colliders a new pair with its own enter call.
    for (auto& pair : _pairs) {
        if (pair->SeenStep != _step) {
            _byKey.erase(pair->Key);
            _exited.push_back(pair);
        }
    }
    _pairs.swap(_next);
    _next.clear();
    // Approaches not seen this step are forgotten, so the map doesn't grow with near misses.
    std::erase_if(_approaching, [this](const auto& entry) { return entry.second.Step != _step; });
}

void ContactTracker::Dispatch() {
    // The queues are moved out before any callback runs, because a callback can disable a collider
    // and so change `_exited` through RemoveCollider. The clears give the moved-from members a
    // known empty state.
    auto entered = std::move(_entered);
    auto stayed = std::move(_stayed);
    auto exited = std::move(_exited);
    _entered.clear();
    _stayed.clear();
    _exited.clear();
    for (auto& pair : entered) {
        Deliver(*pair, Kind::Enter);
    }
    for (auto& pair : stayed) {
        Deliver(*pair, Kind::Stay);
    }
    for (auto& pair : exited) {
        Deliver(*pair, Kind::Exit);
    }
}

// Calls both sides in turn. Entered ties the calls together: a side gets stays and an exit only
// after its enter, and the exit resets the flag so that it can't go out twice.
void ContactTracker::Deliver(Pair& pair, Kind kind) {
    for (int i = 0; i < 2; ++i) {
        // A callback may have taken a collider of this pair out of the world; its exits went out then.
        if (kind != Kind::Exit && pair.Removed) {
            return;
        }
        Side& self = pair.Sides[i];
        if (kind == Kind::Enter) {
            // Set before the callbacks run: if one of them removes the partner, RemoveCollider
            // sees this side as entered and sends its exit.
            self.Entered = true;
        } else if (!self.Entered) {
            continue;
        }
        if (kind == Kind::Exit) {
            self.Entered = false;
            self.Data.Contacts.clear();
        }
        Send(self, pair.Sides[1 - i], kind, pair.Trigger);
    }
}

// Calls the components on the collider's object, then those on the body's object. Either collider
// being gone cancels the whole delivery.
void ContactTracker::Send(Side& self, Side& other, Kind kind, bool trigger) {
    Collider* mine = self.Owner.Get();
    if (!mine || !other.Owner.Get()) {
        return;
    }
    SceneObject* targets[2] = {self.Object.Get(), self.BodyObject.Get()};
    // A collider on the same object as its body would otherwise be reported twice to the same
    // components.
    if (targets[1] == targets[0]) {
        targets[1] = nullptr;
    }
    for (SceneObject* target : targets) {
        Ref<SceneObject> guard(target);
        if (!target || target->IsDestroyPending() || !target->ActiveInHierarchy()) {
            continue;
        }
        // Callbacks may add, remove or destroy components, so the loop runs over a snapshot of
        // Refs and looks at every target again just before its call.
        std::vector<SceneComponent*> components = target->GetComponents<SceneComponent>();
        std::vector<Ref<SceneComponent>> refs(components.begin(), components.end());
        for (auto& ref : refs) {
            Collider* theirs = other.Owner.Get();
            if (!theirs || !guard || guard->IsDestroyPending()) {
                return;
            }
            SceneComponent* c = ref.Get();
            if (!c || !c->IsActiveAndEnabled()) {
                continue;
            }
            if (trigger) {
                switch (kind) {
                    case Kind::Enter:
                        Guarded(*c, "OnTriggerEnter", [&] { c->OnTriggerEnter(*theirs); });
                        break;
                    case Kind::Stay:
                        Guarded(*c, "OnTriggerStay", [&] { c->OnTriggerStay(*theirs); });
                        break;
                    case Kind::Exit:
                        Guarded(*c, "OnTriggerExit", [&] { c->OnTriggerExit(*theirs); });
                        break;
                }
                continue;
            }
            Collision& data = self.Data;
            // Filled in anew for every call, since the previous callback may have destroyed an
            // object that one of these pointers named.
            data.ThisCollider = self.Owner.Get();
            data.Collider = theirs;
            data.Object = other.Object.Get();
            data.Body = other.Body.Get();
            switch (kind) {
                case Kind::Enter:
                    Guarded(*c, "OnCollisionEnter", [&] { c->OnCollisionEnter(data); });
                    break;
                case Kind::Stay:
                    Guarded(*c, "OnCollisionStay", [&] { c->OnCollisionStay(data); });
                    break;
                case Kind::Exit:
                    Guarded(*c, "OnCollisionExit", [&] { c->OnCollisionExit(data); });
                    break;
            }
        }
    }
}

// Unlinks the pairs first and sends exits last, so callbacks that come back into the tracker find
// lists without the leaving collider. Pairs still queued for enter or stay are not searched here;
// their Removed flag makes Deliver skip them.
void ContactTracker::RemoveCollider(uint32_t serial, bool notify) {
    auto involves = [serial](const std::shared_ptr<Pair>& p) {
        return p->Sides[0].Serial == serial || p->Sides[1].Serial == serial;
    };
    std::vector<std::shared_ptr<Pair>> ended;
    for (auto& pair : _pairs) {
        if (involves(pair)) {
            pair->Removed = true;
            _byKey.erase(pair->Key);
            ended.push_back(pair);
        }
    }
    std::erase_if(_pairs, involves);
    // Exits already waiting for the dispatch go out now, while the leaving collider still exists.
    for (auto& pair : _exited) {
        if (involves(pair)) {
            pair->Removed = true;
            ended.push_back(pair);
        }
    }
    std::erase_if(_exited, involves);
    if (!notify) {
        return;
    }
    for (auto& pair : ended) {
        int survivor = pair->Sides[0].Serial == serial ? 1 : 0;
        Side& self = pair->Sides[survivor];
        // The leaving side counts as not entered from here on, so it gets no exit of its own; the
        // partner gets one below if it had entered.
        pair->Sides[1 - survivor].Entered = false;
        if (!self.Entered) {
            continue;
        }
        self.Entered = false;
        self.Data.Contacts.clear();
        Send(self, pair->Sides[1 - survivor], Kind::Exit, pair->Trigger);
    }
}

// Drops everything without sending exits. The step counter keeps running.
void ContactTracker::Clear() {
    _pairs.clear();
    _next.clear();
    _byKey.clear();
    _approaching.clear();
    _entered.clear();
    _stayed.clear();
    _exited.clear();
}

}  // namespace engine
