#pragma once
// A thing in the scene: a name, an active flag, a layer, a tag, a transform and an ordered list of
// components.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/SceneComponent.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;

class SceneObject : public Object {
public:
    SceneObject(Scene* scene, std::string name);
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    /// Slash-separated path from the scene root ("GameUI/MainMenuScreen/PlayButton").
    std::string Path() const;

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    /// Activating runs Awake (first time) and OnEnable on the subtree's components; deactivating runs
    /// OnDisable.
    void SetActive(bool active);

    int Layer() const { return _layer; }
    void SetLayer(int layer);
    /// Counts the layer changes of every object in the process, so a cache of layers (the physics world's
    /// layers that hold colliders) can tell that it went stale without asking each object.
    static uint32_t LayerChanges() { return _layerChanges.load(std::memory_order_relaxed); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    Scene* GetScene() const { return _scene; }
    /// Destroy has been asked for; the object goes at the end of the frame.
    bool IsDestroyPending() const { return _destroyPending; }

    /// Adds a component at the end of the list. Its Awake/OnEnable run at once if the object is active.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    /// Adds an already made component (used by template instantiation).
    SceneComponent& AddComponent(std::unique_ptr<SceneComponent> component) {
        return Attach(std::move(component));
    }

    /// The first component that is a T (a subclass counts), or nullptr.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components) {
            if (c->_destroyPending) {
                continue;
            }
            if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyPending) {
                out.push_back(t);
            }
        }
        return out;
    }
    /// Searches this object, then its descendants depth first in child order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = true) const {
        if (!includeInactive && !_activeInHierarchy) {
            return nullptr;
        }
        if (T* t = GetComponent<T>()) {
            return t;
        }
        for (Transform* child : _transform.Children()) {
            if (T* t = child->GetObject().GetComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = true) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    /// Searches this object, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &_transform; t; t = t->Parent()) {
            if (T* c = t->GetObject().GetComponent<T>()) {
                return c;
            }
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<SceneComponent>>& Components() const { return _components; }

private:
    friend class Scene;
    friend class Transform;
    friend class SceneComponent;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy) {
            return;
        }
        for (T* t : GetComponents<T>()) {
            out.push_back(t);
        }
        for (Transform* child : _transform.Children()) {
            child->GetObject().CollectInChildren(out, includeInactive);
        }
    }
    SceneComponent& Attach(std::unique_ptr<SceneComponent> component);
    void OnParentChanged();
    void RefreshActiveInHierarchy();

    Scene* _scene;
    std::string _name;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroyPending = false;
    int _layer = 0;
    static std::atomic<uint32_t> _layerChanges;
    std::string _tag;
    Transform _transform;
    std::vector<std::unique_ptr<SceneComponent>> _components;
};

}  // namespace engine
