/*
 * Owns a scene's objects and drives their components' life cycle, from creation or copying through
 * hooks to removal. Objects live in `_owned`, while `_roots` and the transform links give the
 * hierarchy, which Order flattens into one cached component sequence. Changes to the hierarchy set
 * `_orderDirty`, and the next Order call rebuilds the sequence that per-type lists and hook runs
 * depend on. Destroy only marks and queues; FlushDestroyed later delivers the closing hooks and
 * frees memory. Hooks can call back into the scene, so loops work on copies or weak refs and flags
 * change before the hook they describe.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <exception>

#include "engine/log/Log.h"
#include "engine/scene/Reflection.h"

namespace engine {
namespace {

// Drops the failure text that RunHookGuarded hands back, for callers that have no one to report it
// to.
template <class Fn>
void Guarded(SceneComponent& c, const char* hook, Fn&& fn) {
    RunHookGuarded(c, hook, std::forward<Fn>(fn));
}

}  // namespace

std::string LogHookFailure(SceneComponent& c, const char* hook, const std::exception& e) {
    std::string text = fmt::format("{} in {}.{} on '{}': {}", ReadableTypeName(typeid(e)), c.TypeName(), hook,
                                   c.GetObject().Path(), e.what());
    Log::Error(text);
    return text;
}

Scene::Scene(bool hooksEnabled) : _hooksEnabled(hooksEnabled) {}

// Clearing here lets the closing hooks run while the scene's members still exist.
Scene::~Scene() {
    Clear();
}

// A null parent makes the object a root. The activity refresh comes last because the object must
// already be linked into the hierarchy.
SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    auto owned = std::make_unique<SceneObject>(this, std::move(name));
    SceneObject& object = *owned;
    _owned.emplace(&object, std::move(owned));
    if (parent) {
        object._transform._parent = &parent->_transform;
        parent->_transform._children.push_back(&object._transform);
    } else {
        _roots.push_back(&object);
    }
    _orderDirty = true;
    object.RefreshActiveInHierarchy();
    return object;
}

namespace {

// Copies depth first, recording each source object and component against its copy in the table.
// Component fields are not remapped here, since they may refer to something copied later in the
// walk.
void CopyTree(Scene& scene, const SceneObject& source, SceneObject* parent, bool isRoot, RemapTable& table,
              std::vector<SceneComponent*>& copies) {
    SceneObject& copy = scene.CreateObject(source.Name(), parent);
    // The root waits inactive until the whole copy stands, so no hook sees a half-built object.
    copy.SetActive(isRoot ? false : source.ActiveSelf());
    copy.SetLayer(source.Layer());
    copy.SetTag(source.Tag());
    Transform& t = copy.GetTransform();
    t.SetLocalPosition(source.GetTransform().LocalPosition());
    t.SetLocalRotation(source.GetTransform().LocalRotation());
    t.SetLocalScale(source.GetTransform().LocalScale());
    table.Map[&source] = &copy;
    for (const auto& component : source.Components()) {
        std::unique_ptr<SceneComponent> clone = CloneComponent(*component);
        // Recorded before the move below, which leaves clone null.
        table.Map[component.get()] = clone.get();
        copies.push_back(&copy.AddComponent(std::move(clone)));
    }
    for (Transform* child : source.GetTransform().Children()) {
        CopyTree(scene, child->GetObject(), &copy, false, table, copies);
    }
}

}  // namespace

SceneObject& Scene::Instantiate(const SceneObject& source, SceneObject* parent) {
    RemapTable table;
    std::vector<SceneComponent*> copies;
    CopyTree(*this, source, parent, true, table, copies);
    // Remapping waits for the full table and must finish before the root is activated. A component
    // whose type is not registered keeps its fields as cloned.
    for (SceneComponent* c : copies) {
        if (const TypeInfo* info = TypeRegistry::Instance().Find(typeid(*c))) {
            info->RemapFields(c, table);
        }
    }
    auto* root = static_cast<SceneObject*>(table.Find(&source));
    root->SetActive(source.ActiveSelf());
    return *root;
}

// All sources share one table, so a field in the first tree that refers to an object in the second
// ends up at the second's copy; separate Instantiate calls would not link them. Activation is a
// pass of its own, after every tree is copied and remapped.
std::vector<SceneObject*> Scene::InstantiateRoots(const std::vector<const SceneObject*>& sources) {
    RemapTable table;
    std::vector<SceneComponent*> copies;
    for (const SceneObject* source : sources) {
        CopyTree(*this, *source, nullptr, true, table, copies);
    }
    for (SceneComponent* c : copies) {
        if (const TypeInfo* info = TypeRegistry::Instance().Find(typeid(*c))) {
            info->RemapFields(c, table);
        }
    }
    std::vector<SceneObject*> roots;
    for (const SceneObject* source : sources) {
        roots.push_back(static_cast<SceneObject*>(table.Find(source)));
    }
    for (size_t i = 0; i < sources.size(); ++i) {
        roots[i]->SetActive(sources[i]->ActiveSelf());
    }
    return roots;
}

// Marks the whole subtree at once but queues only its top, because DestroyNow collects the
// descendants again. A second call on a marked object does nothing.
void Scene::Destroy(SceneObject& object) {
    if (object._destroyPending) {
        return;
    }
    std::vector<SceneObject*> subtree;
    CollectSubtree(object, subtree);
    for (SceneObject* o : subtree) {
        o->_destroyPending = true;
    }
    _pendingDestroyObjects.emplace_back(&object);
}

void Scene::Destroy(SceneComponent& component) {
    if (component._destroyPending) {
        return;
    }
    component._destroyPending = true;
    // Must follow the flag, because UpdateListing reads the component's running state afresh.
    UpdateListing(component);
    _pendingDestroyComponents.emplace_back(&component);
}

// Parents come before their children and siblings keep their order; Order and the reverse erase in
// DestroyNow both build on this.
void Scene::CollectSubtree(SceneObject& object, std::vector<SceneObject*>& out) {
    out.push_back(&object);
    for (Transform* child : object._transform.Children()) {
        CollectSubtree(child->GetObject(), out);
    }
}

// Works in phases over the subtree: every component is deactivated, then those that woke get
// OnDestroy, and only then are objects unlinked and freed. A hook therefore still finds the rest
// of the subtree in place.
void Scene::DestroyNow(SceneObject& object) {
    std::vector<SceneObject*> subtree;
    CollectSubtree(object, subtree);
    std::vector<Ref<SceneObject>> keep(subtree.begin(), subtree.end());
    for (SceneObject* o : subtree) {
        o->_destroyPending = true;
        // Indexed, with the size read on each turn, because a hook may add components and
        // reallocate the vector.
        for (size_t i = 0; i < o->_components.size(); ++i) {
            DeliverDeactivate(*o->_components[i]);
        }
    }
    if (_hooksEnabled) {
        for (auto& ref : keep) {
            if (SceneObject* o = ref.Get()) {
                for (size_t i = 0; i < o->_components.size(); ++i) {
                    SceneComponent& c = *o->_components[i];
                    if (c._awoken) {
                        // Cleared before the hook so that a nested destroy cannot deliver
                        // OnDestroy twice.
                        c._awoken = false;
                        Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
                    }
                }
            }
        }
    }
    // A hook may have destroyed this very object, in which case the reference dangles and the
    // nested call has done the rest.
    if (!keep.front()) {
        return;
    }
    if (Transform* parent = object._transform._parent) {
        std::erase(parent->_children, &object._transform);
        object._transform._parent = nullptr;
    } else {
        DetachRoot(object);
    }
    // The reverse of parent-first order frees children before their parents: A, B, C goes as C, B,
    // A.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        _owned.erase(*it);
    }
    _orderDirty = true;
}

// Repeats until both queues are empty, since closing hooks may queue more. Each queue is moved to
// a local first, so additions made by hooks do not disturb the loop over it.
void Scene::FlushDestroyed() {
    while (!_pendingDestroyComponents.empty() || !_pendingDestroyObjects.empty()) {
        auto components = std::move(_pendingDestroyComponents);
        _pendingDestroyComponents.clear();
        for (auto& ref : components) {
            SceneComponent* c = ref.Get();
            if (!c) {
                continue;
            }
            DeliverDeactivate(*c);
            if (c->_awoken && _hooksEnabled) {
                c->_awoken = false;
                Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
            }
            // The ref is read again because the hooks above may have removed the component.
            // Unlisting comes before the erase, which frees the memory the lists point to.
            if (SceneComponent* still = ref.Get()) {
                Unlist(*still);
                auto& list = still->_object->_components;
                std::erase_if(list, [still](const auto& p) { return p.get() == still; });
                _orderDirty = true;
            }
        }
        auto objects = std::move(_pendingDestroyObjects);
        _pendingDestroyObjects.clear();
        for (auto& ref : objects) {
            if (SceneObject* o = ref.Get()) {
                DestroyNow(*o);
            }
        }
    }
}

void Scene::Clear() {
    // Hooks may create new roots while old ones go, so passes repeat until none is left.
    while (!_roots.empty()) {
        std::vector<Ref<SceneObject>> roots(_roots.begin(), _roots.end());
        for (auto& r : roots) {
            if (SceneObject* o = r.Get()) {
                DestroyNow(*o);
            }
        }
    }
    _pendingDestroyObjects.clear();
    _pendingDestroyComponents.clear();
    _pendingStart.clear();
    _owned.clear();
}

// For "Canvas/Panel/Title" the root name is "Canvas" and "Panel/Title" is looked up below it. Root
// names may repeat: if the rest is not found under one match, the next is tried.
SceneObject* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (SceneObject* root : _roots) {
        if (root->Name() != rootName) {
            continue;
        }
        if (slash == std::string_view::npos) {
            return root;
        }
        if (Transform* t = root->GetTransform().Find(path.substr(slash + 1))) {
            return &t->GetObject();
        }
    }
    return nullptr;
}

// Gathers all objects, inactive ones included, before the first call, so objects that fn creates
// are not visited. The pointers are raw, so fn must not free an object still to come.
void Scene::ForEachObject(const std::function<void(SceneObject&)>& fn) const {
    std::vector<SceneObject*> all;
    for (SceneObject* root : _roots) {
        const_cast<Scene*>(this)->CollectSubtree(*root, all);
    }
    for (SceneObject* o : all) {
        fn(*o);
    }
}

// Numbers components in hierarchy order. With root A holding two components, its child B one and
// root C one, the indices are 0 and 1, then 2, then 3. The returned reference is to the cache
// itself, so callers that run hooks while iterating take a copy.
const std::vector<SceneComponent*>& Scene::Order() {
    if (!_orderDirty) {
        return _order;
    }
    _order.clear();
    _orderObjects.clear();
    for (SceneObject* root : _roots) {
        CollectSubtree(*root, _orderObjects);
    }
    for (SceneObject* o : _orderObjects) {
        for (const auto& c : o->_components) {
            c->_orderIndex = static_cast<uint32_t>(_order.size());
            _order.push_back(c.get());
        }
    }
    ++_orderVersion;
    _orderDirty = false;
    return _order;
}

// The first request for a type walks all components; afterwards UpdateListing and Unlist keep the
// list current. Order runs first so that the indices and version given to Arrange are fresh.
ComponentList& Scene::PreparedList(const std::type_info& type, ComponentList::Matcher matcher) {
    const std::vector<SceneComponent*>& order = Order();
    std::unique_ptr<ComponentList>& list = _lists[&type];
    if (!list) {
        list = std::make_unique<ComponentList>(matcher);
        // The cached answers of ListsOf do not include the new list, so they are thrown away.
        _listsOfType.clear();
        if (!order.empty()) {
            ++_componentWalks;
        }
        for (SceneComponent* c : order) {
            if (void* typed = c->_listed ? matcher(*c) : nullptr) {
                list->Join(*c, typed);
            }
        }
    }
    list->Arrange(_orderVersion);
    return *list;
}

// Remembers which lists accept a component's concrete type, asking only the first instance seen. A
// matcher must therefore decide by type alone, never by instance state.
const std::vector<ComponentList*>& Scene::ListsOf(SceneComponent& c) {
    auto [it, added] = _listsOfType.try_emplace(&typeid(c));
    if (added) {
        for (const auto& [type, list] : _lists) {
            if (list->Match(c)) {
                it->second.push_back(list.get());
            }
        }
    }
    return it->second;
}

void Scene::UpdateListing(SceneComponent& c) {
    bool running = c.IsActiveAndEnabled();
    if (running == c._listed) {
        return;
    }
    // Set even when no list exists yet, because PreparedList reads it when it builds one.
    c._listed = running;
    if (_lists.empty()) {
        return;
    }
    for (ComponentList* list : ListsOf(c)) {
        if (running) {
            list->Join(c, list->Match(c));
        } else {
            list->Leave(c);
        }
    }
}

// Removes the component whatever its running state. It must run while the component is whole,
// since ListsOf needs its concrete type.
void Scene::Unlist(SceneComponent& c) {
    if (!c._listed) {
        return;
    }
    c._listed = false;
    if (!_lists.empty()) {
        for (ComponentList* list : ListsOf(c)) {
            list->Leave(c);
        }
    }
}

void Scene::DetachRoot(SceneObject& object) {
    std::erase(_roots, &object);
    _orderDirty = true;
}

// An object that is not a root yields the number of roots.
int Scene::RootIndex(const SceneObject& object) const {
    auto it = std::find(_roots.begin(), _roots.end(), &object);
    return static_cast<int>(it - _roots.begin());
}

// The index counts positions after the object is taken out. From A, B, C, moving A to 1 gives B,
// A, C; 9 is clamped to 2 and gives B, C, A.
void Scene::SetRootIndex(SceneObject& object, int index) {
    std::erase(_roots, &object);
    index = std::clamp(index, 0, static_cast<int>(_roots.size()));
    _roots.insert(_roots.begin() + index, &object);
    _orderDirty = true;
}

void Scene::DeliverActivate(SceneComponent& c) {
    if (c._destroyPending || !_hooksEnabled) {
        return;
    }
    if (!c._awoken) {
        c._awoken = true;
        Guarded(c, "Awake", [&] { c.Awake(); });
    }
    // Tested after Awake, which may itself have disabled the component or its object.
    if (c._enabled && !c._enableDelivered && c._object->ActiveInHierarchy()) {
        c._enableDelivered = true;
        Guarded(c, "OnEnable", [&] { c.OnEnable(); });
        if (!c._started) {
            // A component enabled, disabled and enabled again before its Start is queued twice;
            // RunPendingStarts skips the second entry through `_started`.
            _pendingStart.emplace_back(&c);
        }
    }
}

// OnDisable goes only to components that had OnEnable, but the listener is told on every call
// while hooks are on.
void Scene::DeliverDeactivate(SceneComponent& c) {
    if (!_hooksEnabled) {
        return;
    }
    if (c._enableDelivered) {
        c._enableDelivered = false;
        Guarded(c, "OnDisable", [&] { c.OnDisable(); });
    }
    if (_listener) {
        _listener->OnComponentStopped(c);
    }
}

void Scene::RunPendingStarts() {
    if (_pendingStart.empty()) {
        return;
    }
    std::vector<Ref<SceneComponent>> waiting;
    // Start may enable further components, which append to this queue and are handled in the same
    // pass. Inactive ones are kept for a later call, in their order.
    for (size_t i = 0; i < _pendingStart.size(); ++i) {
        SceneComponent* c = _pendingStart[i].Get();
        if (!c || c->_started || c->_object->_destroyPending) {
            continue;
        }
        if (!c->IsActiveAndEnabled()) {
            waiting.push_back(_pendingStart[i]);
            continue;
        }
        c->_started = true;
        Guarded(*c, "Start", [&] { c->Start(); });
    }
    _pendingStart = std::move(waiting);
}

// Iterates over a copy because fn may cause Order to rebuild. State is tested just before each
// call, so a component disabled by an earlier one is skipped.
void Scene::ForEachRunning(const std::function<void(SceneComponent&)>& fn) {
    std::vector<SceneComponent*> snapshot = Order();
    for (SceneComponent* c : snapshot) {
        if (c->IsActiveAndEnabled() && !c->_object->_destroyPending) {
            fn(*c);
        }
    }
}

// Pending starts run first, so a component started now gets this hook in the same run. One enabled
// during the loop has no Start yet and waits for the next run. The runs share `_scratch`, so one
// must not begin inside another.
#define SPADEWORK_RUN_HOOK(HOOK)                                                      \
    RunPendingStarts();                                                               \
    _scratch = Order();                                                               \
    for (SceneComponent * c : _scratch) {                                             \
        if (c->_started && c->IsActiveAndEnabled() && !c->_object->_destroyPending) { \
            Guarded(*c, #HOOK, [c] { c->HOOK(); });                                   \
        }                                                                             \
    }

void Scene::RunFixedUpdate() {
    SPADEWORK_RUN_HOOK(FixedUpdate)
}
void Scene::RunUpdate() {
    SPADEWORK_RUN_HOOK(Update)
}
void Scene::RunLateUpdate(){SPADEWORK_RUN_HOOK(LateUpdate)}
#undef SPADEWORK_RUN_HOOK

// Collects failure texts in hierarchy order, and a failing component does not keep the rest from
// being told. Unlike the update hooks, this does not require `_started`.
std::vector<std::string> Scene::SendApplicationPause(bool paused) {
    std::vector<std::string> failures;
    ForEachRunning([&](SceneComponent& c) {
        if (auto failure = RunHookGuarded(c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); })) {
            failures.push_back(std::move(*failure));
        }
    });
    return failures;
}

std::vector<std::string> Scene::SendApplicationQuit() {
    std::vector<std::string> failures;
    ForEachRunning([&](SceneComponent& c) {
        if (auto failure = RunHookGuarded(c, "OnApplicationQuit", [&] { c.OnApplicationQuit(); })) {
            failures.push_back(std::move(*failure));
        }
    });
    return failures;
}

}  // namespace engine
