/*
 * Keeps a tree of placements in which the local position, rotation and scale are the stored truth
 * and the world matrix and rotation are caches filled on demand. Setters write local values and
 * then call Invalidate, which marks the subtree dirty; world getters pass through UpdateWorld,
 * which climbs to the parent first. World-space setters convert into the parent's frame and store
 * the result as local values. SetParent and the sibling calls also keep the scene's list of roots
 * in step, since an object without a parent is held there instead of in a child list.
 */
#include "engine/scene/Transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include <algorithm>
#include <cmath>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {

glm::quat QuatFromEuler(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts first, so a vector is turned about z, then x, then y.
    // EulerFromQuat relies on this exact order.
    return qy * qx * qz;
}

glm::vec3 EulerFromQuat(const glm::quat& q) {
    // Decompose R = Ry * Rx * Rz.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm indexes by column first, so this is row 1 of the third column, which equals -sin(x) in
    // Ry * Rx * Rz. Rounding can push it slightly past 1, where asin would return NaN, hence the
    // clamp.
    float sx = -m[2][1];
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near x = ±90 degrees (beyond about 89.2) y and z turn about the same axis and cannot be
        // told apart, so z is fixed at 0 and y takes the whole turn.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        // The angles arrive in [-180, 180], so adding 360 makes them positive before fmod: -90
        // becomes 270. Values a hair under 360 are rounding noise around zero and snap to 0.
        d[i] = std::fmod(d[i] + 360.0f, 360.0f);
        if (d[i] >= 359.9999f) {
            d[i] = 0;
        }
    }
    return d;
}

const std::shared_ptr<LifeToken>& Transform::Life() const {
    return _owner->Life();
}

void Transform::Invalidate() {
    if (_worldDirty) {
        // Children of a dirty transform are already dirty, except ones attached since; check them anyway.
        for (Transform* c : _children) {
            if (!c->_worldDirty) {
                c->Invalidate();
            }
        }
        return;
    }
    // A clean transform always has clean ancestors, because UpdateWorld refreshes the parent
    // first. Setting the flag down the whole subtree preserves that.
    _worldDirty = true;
    for (Transform* c : _children) {
        c->Invalidate();
    }
}

void Transform::UpdateWorld() const {
    if (!_worldDirty) {
        return;
    }
    glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                      glm::scale(glm::mat4(1.0f), _localScale);
    if (_parent) {
        _localToWorld = _parent->LocalToWorldMatrix() * local;
        // Rotation is composed separately because the matrix also carries scale, which would
        // distort a quaternion extracted from it. Normalizing stops rounding errors from growing
        // down a deep chain.
        _worldRotation = glm::normalize(_parent->Rotation() * _localRotation);
    } else {
        _localToWorld = local;
        _worldRotation = _localRotation;
    }
    _worldDirty = false;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    _localPosition = p;
    Invalidate();
}
void Transform::SetLocalRotation(const glm::quat& r) {
    _localRotation = glm::normalize(r);
    Invalidate();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    _localScale = s;
    Invalidate();
}
glm::vec3 Transform::LocalEulerAngles() const {
    return EulerFromQuat(_localRotation);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(QuatFromEuler(degrees));
}

const glm::mat4& Transform::LocalToWorldMatrix() const {
    UpdateWorld();
    return _localToWorld;
}
glm::mat4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

glm::vec3 Transform::Position() const {
    return glm::vec3(LocalToWorldMatrix()[3]);
}
glm::quat Transform::Rotation() const {
    UpdateWorld();
    return _worldRotation;
}
glm::vec3 Transform::LossyScale() const {
    if (!_parent) {
        return _localScale;
    }
    // Multiplies per axis up to the root on each call; unlike the matrix and rotation, this value
    // is not cached.
    return _parent->LossyScale() * _localScale;
}

void Transform::SetPosition(const glm::vec3& p) {
    if (_parent) {
        _localPosition = glm::vec3(_parent->WorldToLocalMatrix() * glm::vec4(p, 1.0f));
    } else {
        _localPosition = p;
    }
    Invalidate();
}

void Transform::SetRotation(const glm::quat& r) {
    if (_parent) {
        // Solves parent * local = r for the local rotation, so the order of the factors matters.
        _localRotation = glm::normalize(glm::inverse(_parent->Rotation()) * r);
    } else {
        _localRotation = glm::normalize(r);
    }
    Invalidate();
}

glm::vec3 Transform::EulerAngles() const {
    return EulerFromQuat(Rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(QuatFromEuler(degrees));
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
    SetPosition(p);
    SetRotation(r);
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
    glm::vec3 forward = target - Position();
    // A target within a millionth of a unit gives no usable direction, so the current rotation
    // stays.
    if (glm::dot(forward, forward) < 1e-12f) {
        return;
    }
    forward = glm::normalize(forward);
    glm::vec3 upHint = up;
    // An up hint parallel to forward leaves the roll undefined. World y replaces it unless forward
    // is itself near y, as when looking straight up, where z is used.
    if (std::abs(glm::dot(forward, glm::normalize(upHint))) > 0.9999f) {
        upHint = std::abs(forward.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
    }
    // quatLookAtLH looks down +z, matching Forward().
    SetRotation(glm::quatLookAtLH(forward, upHint));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(p, 1.0f));
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->_parent) {
        if (t == &other) {
            return true;
        }
    }
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) {
        return;
    }
    // IsChildOf starts its walk at the transform itself, so this refuses both self-parenting and
    // descendants. A cycle would make the parent walks endless.
    if (parent && parent->IsChildOf(*this)) {
        return;
    }
    // World values must be read before the links change; afterwards they would resolve through the
    // new parent.
    glm::vec3 worldPos = Position();
    glm::quat worldRot = Rotation();
    glm::vec3 worldScale = LossyScale();
    Scene* scene = _owner->GetScene();
    if (_parent) {
        std::erase(_parent->_children, this);
    } else if (scene) {
        scene->DetachRoot(*_owner);
    }
    _parent = parent;
    if (_parent) {
        _parent->_children.push_back(this);
    } else if (scene) {
        scene->AttachRoot(*_owner);
    }
    if (worldPositionStays) {
        _worldDirty = true;
        _localPosition = worldPos;
        _localRotation = worldRot;
        _localScale = worldScale;
        if (_parent) {
            _localPosition = glm::vec3(_parent->WorldToLocalMatrix() * glm::vec4(worldPos, 1.0f));
            _localRotation = glm::normalize(glm::inverse(_parent->Rotation()) * worldRot);
            glm::vec3 ps = _parent->LossyScale();
            // Per-axis division undoes LossyScale: world scale 6 under a parent scale of 2 gives
            // local 3. A zero parent axis yields 0 instead of a division by zero.
            _localScale = glm::vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                                    ps.z != 0 ? worldScale.z / ps.z : 0);
        }
    }
    // Clearing the flag sends Invalidate down its full path, which sets it again and visits all
    // children, not just the clean ones.
    _worldDirty = false;
    Invalidate();
    _owner->OnParentChanged();
}

int Transform::SiblingIndex() const {
    const std::vector<Transform*>* list = nullptr;
    if (_parent) {
        list = &_parent->_children;
        auto it = std::find(list->begin(), list->end(), this);
        return static_cast<int>(it - list->begin());
    }
    if (Scene* scene = _owner->GetScene()) {
        return scene->RootIndex(*_owner);
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) {
        if (Scene* scene = _owner->GetScene()) {
            scene->SetRootIndex(*_owner, index);
        }
        return;
    }
    auto& list = _parent->_children;
    std::erase(list, this);
    // Clamped after the removal, so the largest index means last: among three siblings, 5 becomes
    // 2, the end of the remaining two.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    if (Scene* scene = _owner->GetScene()) {
        scene->MarkOrderChanged();
    }
}

// Walks one path segment per turn. Empty segments and "." are skipped, so "/Body//Blade" equals
// "Body/Blade", and an empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (name.empty() || name == ".") {
            continue;
        }
        const Transform* next = nullptr;
        // The first child with a matching name wins, and there is no backtracking into a later
        // sibling of the same name.
        for (Transform* c : current->_children) {
            if (c->_owner->Name() == name) {
                next = c;
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        current = next;
    }
    return const_cast<Transform*>(current);
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent) {
        t = t->_parent;
    }
    return *t;
}

}  // namespace engine
