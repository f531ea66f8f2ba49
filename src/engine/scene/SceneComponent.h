#pragma once
// A behaviour attached to a scene object. The scene calls its hooks while the object is active in the
// hierarchy (and the component is enabled): created (Awake), enabled, started (once, before its first
// per-frame step), per-frame, fixed step, after-frame, disabled, destroyed, and the physics contact
// callbacks.

#include <cstdint>
#include <string>

#include "engine/scene/Object.h"

namespace engine {

class SceneObject;
class Scene;
class Transform;
class Collider;
struct Collision;

class SceneComponent : public Object {
public:
    SceneComponent() = default;
    SceneComponent(const SceneComponent& other) : Object(other), _enabled(other._enabled) {}
    SceneComponent& operator=(const SceneComponent&) = delete;
    ~SceneComponent() override = default;

    SceneObject& GetObject() const { return *_object; }
    Transform& GetTransform() const;
    Scene* GetScene() const;
    /// The registered type name ("Rigidbody"), or the C++ name when the type is not registered.
    std::string TypeName() const;

    bool Enabled() const { return _enabled; }
    /// Enabling and disabling call OnEnable / OnDisable while the object is active in the hierarchy.
    void SetEnabled(bool enabled);
    /// Active in the hierarchy and enabled: the hooks run.
    bool IsActiveAndEnabled() const;

    // Hooks, all optional.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    /// The application went to the background (true) or came back (false).
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationQuit() {}

private:
    friend class SceneObject;
    friend class Scene;
    friend class ComponentList;

    SceneObject* _object = nullptr;
    uint64_t _serial = 0;      // its number in the scene, given when it is added to an object
    uint32_t _orderIndex = 0;  // its place in the scene's hierarchy order, as last numbered
    bool _listed = false;      // in the scene's lists of running components
    bool _enabled = true;
    bool _awoken = false;
    bool _enableDelivered = false;
    bool _started = false;
    bool _destroyPending = false;
};

}  // namespace engine
