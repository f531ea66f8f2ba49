#pragma once
// The scene: every live scene object, the root order, the per-frame hooks in hierarchy order and the deferred
// destruction at the end of the frame.
//
// Hierarchy order (used for hook calls, for every Find* and for Each): roots in their order, each object
// before its children (depth first, children in order), an object's components in their order. Inactive
// objects are included in finds. The order is cached and rebuilt only after the hierarchy changed.
//
// Per-frame work walks the running components of a type with Each<T>(), from a list kept up to date as
// components start and stop running (engine/scene/ComponentList.h); the Find* walks go over every component
// and are for start-up, tools and tests.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/scene/ComponentList.h"
#include "engine/scene/SceneComponent.h"
#include "engine/scene/SceneObject.h"

namespace engine {

/// Logs an exception that escaped a component's hook, naming the component, the hook and the object; returns
/// the logged text.
std::string LogHookFailure(SceneComponent& component, const char* hook, const std::exception& error);

/// Runs one hook of a component: a failing hook is logged and the caller goes on with the next component.
/// Returns the logged failure, or nothing when the hook went well.
template <class Fn>
std::optional<std::string> RunHookGuarded(SceneComponent& component, const char* hook, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        return LogHookFailure(component, hook, e);
    }
    return std::nullopt;
}

/// The engine's hook into component life: told when a component stops running (its object was deactivated or
/// is being destroyed), so routines started by it can be stopped.
class SceneListener {
public:
    virtual ~SceneListener() = default;
    virtual void OnComponentStopped(SceneComponent&) {}
};

class Scene {
public:
    /// A scene whose hooks never run holds template prototypes (`hooksEnabled` false).
    explicit Scene(bool hooksEnabled = true);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// Creates an empty active object under `parent` (null = a new root at the end of the roots).
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    /// Copies `source` and its subtree (components cloned through the type registry, references inside the
    /// subtree remapped to the copy) under `parent`; hooks of the copy run once it stands complete.
    SceneObject& Instantiate(const SceneObject& source, SceneObject* parent = nullptr);
    /// Copies several roots at once (a scene document): references between them are remapped too. The copies'
    /// hooks run once all of them stand complete, in the given order.
    std::vector<SceneObject*> InstantiateRoots(const std::vector<const SceneObject*>& sources);

    /// Destroys the object and its subtree at the end of the frame (OnDisable, OnDestroy, then handles read
    /// empty). Asking twice is harmless.
    void Destroy(SceneObject& object);
    /// Removes one component at the end of the frame.
    void Destroy(SceneComponent& component);
    /// Runs the deferred destruction now; the engine calls it at the end of each frame.
    void FlushDestroyed();
    /// Destroys every object at once (scene unload).
    void Clear();

    /// The root object at `path` or below it ("GameUI/MainMenuScreen/PlayButton"), inactive ones included.
    SceneObject* Find(std::string_view path) const;
    const std::vector<SceneObject*>& Roots() const { return _roots; }
    size_t ObjectCount() const { return _owned.size(); }

    /// Every component that is a T, in hierarchy order (inactive objects included unless asked otherwise).
    /// A walk over every component of the scene: for start-up and tools, not for per-frame work.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = true) {
        ++_componentWalks;
        std::vector<T*> out;
        for (SceneComponent* c : Order()) {
            if (c->_destroyPending || (!includeInactive && !c->GetObject().ActiveInHierarchy())) {
                continue;
            }
            if (auto* t = dynamic_cast<T*>(c)) {
                out.push_back(t);
            }
        }
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = true) {
        ++_componentWalks;
        for (SceneComponent* c : Order()) {
            if (c->_destroyPending || (!includeInactive && !c->GetObject().ActiveInHierarchy())) {
                continue;
            }
            if (auto* t = dynamic_cast<T*>(c)) {
                return t;
            }
        }
        return nullptr;
    }
    /// Loops over the running (active and enabled) components that are a T, in hierarchy order, without
    /// walking the scene: `for (Light* light : scene.Each<Light>())`. Safe against any change made inside the
    /// loop (see ComponentList.h). The first Each of a type fills its list from the scene once.
    template <class T>
    ComponentRange<T> Each() {
        static_assert(std::is_class_v<T> && !std::is_const_v<T>, "Each<T> takes a component class");
        return ComponentRange<T>(PreparedList(typeid(T), &MatchAs<T>));
    }
    /// How many walks over every component of the scene have run so far: FindObjectsOfType,
    /// FindObjectOfType, and the filling of a new Each list in a scene that holds components. Benchmarks and
    /// tests read it to show that a frame makes none.
    uint64_t ComponentWalks() const { return _componentWalks; }
    /// Every object in hierarchy order.
    void ForEachObject(const std::function<void(SceneObject&)>& fn) const;

    // Frame steps, called by the engine in its frame order.
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    /// Calls fn(component) for every running component in hierarchy order, tolerating changes made by fn.
    void ForEachRunning(const std::function<void(SceneComponent&)>& fn);
    /// Application notifications, to every running component. Each returns the hooks that failed, as
    /// LogHookFailure words them (empty when all went well).
    std::vector<std::string> SendApplicationPause(bool paused);
    std::vector<std::string> SendApplicationQuit();

    bool HooksEnabled() const { return _hooksEnabled; }
    void SetListener(SceneListener* listener) { _listener = listener; }
    /// Engine services a component may need (the physics world, the terrain kit, the routine scheduler ...),
    /// registered by the engine by type. Null when the scene runs without that service (a plain test scene).
    template <class T>
    void SetService(T* service) {
        _services[std::type_index(typeid(T))] = service;
    }
    template <class T>
    T* GetService() const {
        auto it = _services.find(std::type_index(typeid(T)));
        return it == _services.end() ? nullptr : static_cast<T*>(it->second);
    }

private:
    friend class SceneObject;
    friend class Transform;
    friend class SceneComponent;

    const std::vector<SceneComponent*>& Order();
    template <class T>
    static void* MatchAs(SceneComponent& c) {
        return dynamic_cast<T*>(&c);
    }
    /// The list of `type`, made and filled on first use, in hierarchy order unless a loop holds it.
    ComponentList& PreparedList(const std::type_info& type, ComponentList::Matcher matcher);
    /// Makes the component's place in the lists match whether it runs (IsActiveAndEnabled).
    void UpdateListing(SceneComponent& c);
    /// Takes the component out of every list (it is being freed).
    void Unlist(SceneComponent& c);
    /// The lists a component of this C++ type belongs to.
    const std::vector<ComponentList*>& ListsOf(SceneComponent& c);
    void MarkOrderChanged() { _orderDirty = true; }
    void AttachRoot(SceneObject& object) {
        _roots.push_back(&object);
        _orderDirty = true;
    }
    void DetachRoot(SceneObject& object);
    int RootIndex(const SceneObject& object) const;
    void SetRootIndex(SceneObject& object, int index);
    void RunPendingStarts();
    void DeliverActivate(SceneComponent& c);
    void DeliverDeactivate(SceneComponent& c);
    void DestroyNow(SceneObject& object);
    void CollectSubtree(SceneObject& object, std::vector<SceneObject*>& out);

    bool _hooksEnabled;
    SceneListener* _listener = nullptr;
    std::unordered_map<std::type_index, void*> _services;
    std::unordered_map<const SceneObject*, std::unique_ptr<SceneObject>> _owned;
    std::vector<SceneObject*> _roots;
    bool _orderDirty = true;
    uint64_t _orderVersion = 0;  // counts the renumberings of the components
    std::vector<SceneComponent*> _order;
    std::vector<SceneObject*> _orderObjects;
    uint64_t _nextSerial = 0;
    // Each list by its type; the lists each C++ type of component belongs to, worked out on first need.
    std::unordered_map<const std::type_info*, std::unique_ptr<ComponentList>> _lists;
    std::unordered_map<const std::type_info*, std::vector<ComponentList*>> _listsOfType;
    std::vector<SceneComponent*> _scratch;
    std::vector<Ref<SceneComponent>> _pendingStart;
    std::vector<Ref<SceneObject>> _pendingDestroyObjects;
    std::vector<Ref<SceneComponent>> _pendingDestroyComponents;
    uint64_t _componentWalks = 0;
};

}  // namespace engine
