/*
 * Keeps each object's cached active-in-hierarchy flag, the scene's lists of running components and
 * the activation hooks in step. SetActive and a change of parent both end in
 * RefreshActiveInHierarchy, which settles the flag, then the lists, then the hooks, and then goes
 * down to the children. Attach and SetEnabled follow the same order for a single component.
 * Without a scene, or in one whose hooks are disabled, the flags still change but no hook runs.
 */
#include "engine/scene/SceneObject.h"

#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"

namespace engine {

SceneObject::SceneObject(Scene* scene, std::string name)
    : _scene(scene), _name(std::move(name)), _transform(*this) {}

SceneObject::~SceneObject() {
    if (_scene) {
        for (const auto& c : _components) {
            _scene->Unlist(*c);
        }
    }
    // Handles to the components read empty before the object's own does.
    _components.clear();
}

std::string SceneObject::Path() const {
    std::string path = _name;
    // Built from the leaf upwards by prepending: "PlayButton", then "MainMenuScreen/PlayButton",
    // then "GameUI/MainMenuScreen/PlayButton".
    for (const Transform* t = _transform.Parent(); t; t = t->Parent()) {
        path = t->GetObject().Name() + "/" + path;
    }
    return path;
}

std::atomic<uint32_t> SceneObject::_layerChanges{0};

void SceneObject::SetLayer(int layer) {
    // Layers run from 0 to 31; anything else is ignored. Setting the current layer again leaves
    // the counter alone, so caches of layers don't go stale for nothing.
    if (layer >= 0 && layer < 32 && layer != _layer) {
        _layer = layer;
        _layerChanges.fetch_add(1, std::memory_order_relaxed);
    }
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    _activeSelf = active;
    RefreshActiveInHierarchy();
}

void SceneObject::OnParentChanged() {
    if (_scene) {
        _scene->MarkOrderChanged();
    }
    RefreshActiveInHierarchy();
}

void SceneObject::RefreshActiveInHierarchy() {
    // Reads the parent's cached flag, so a parent has to be refreshed before its children. A root
    // counts as having an active parent.
    bool parentActive = _transform.Parent() ? _transform.Parent()->GetObject()._activeInHierarchy : true;
    bool now = _activeSelf && parentActive;
    // Children depend on this flag alone, so when it stays the same the whole subtree can be
    // skipped.
    if (now == _activeInHierarchy) {
        return;
    }
    _activeInHierarchy = now;
    if (_scene) {
        // The lists first, so every hook below sees the scene as it now is.
        for (const auto& c : _components) {
            _scene->UpdateListing(*c);
        }
    }
    if (_scene && _scene->HooksEnabled()) {
        // Hooks may add components or children; walk by index and over a copy of the children.
        for (size_t i = 0; i < _components.size(); ++i) {
            SceneComponent& c = *_components[i];
            if (now) {
                _scene->DeliverActivate(c);
            } else {
                _scene->DeliverDeactivate(c);
            }
            if (_activeInHierarchy != now) {
                return;  // a hook flipped the state again; that call already did the rest
            }
        }
    }
    std::vector<Transform*> children = _transform.Children();
    for (Transform* child : children) {
        child->GetObject().RefreshActiveInHierarchy();
    }
}

SceneComponent& SceneObject::Attach(std::unique_ptr<SceneComponent> component) {
    component->_object = this;
    SceneComponent& ref = *component;
    _components.push_back(std::move(component));
    if (_scene) {
        ref._serial = ++_scene->_nextSerial;
        _scene->MarkOrderChanged();
        // The component is already owned, numbered and listed when its first hooks run, so a hook
        // can find it through its object.
        _scene->UpdateListing(ref);
        if (_activeInHierarchy && _scene->HooksEnabled()) {
            _scene->DeliverActivate(ref);
        }
    }
    return ref;
}

Transform& SceneComponent::GetTransform() const {
    return _object->GetTransform();
}

Scene* SceneComponent::GetScene() const {
    return _object ? _object->GetScene() : nullptr;
}

std::string SceneComponent::TypeName() const {
    if (const TypeInfo* info = TypeRegistry::Instance().Find(typeid(*this))) {
        return info->Name;
    }
    return ReadableTypeName(typeid(*this));
}

bool SceneComponent::IsActiveAndEnabled() const {
    return _enabled && _object && _object->ActiveInHierarchy() && !_destroyPending;
}

void SceneComponent::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
    Scene* scene = GetScene();
    if (scene) {
        scene->UpdateListing(*this);
    }
    // The new value is kept even when no hook can run now.
    if (!scene || !scene->HooksEnabled() || !_object->ActiveInHierarchy()) {
        return;
    }
    if (enabled) {
        scene->DeliverActivate(*this);
    } else if (_enableDelivered) {
        // Lowered before the hook, so code called from OnDisable already sees the enable as taken
        // back.
        _enableDelivered = false;
        OnDisable();
    }
}

}  // namespace engine
