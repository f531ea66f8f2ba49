#pragma once
// A scene component of which the scene holds exactly one, reachable through a cached instance. A second copy
// that wakes while one is cached removes itself.

#include <string>

#include "engine/log/Log.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"

namespace game {

/// Base of scene components that exist once per scene (T is the concrete component).
template <class T>
class SceneSingleton : public engine::SceneComponent {
public:
    /// The cached instance; when none is cached, the single T of `scene` (cached from then on), or nullptr
    /// with an error logged when the scene holds none or several.
    static T* Instance(engine::Scene& scene) {
        if (T* cached = s_instance.Get()) {
            return cached;
        }
        return FindSingle(scene);
    }
    /// The cached instance or nullptr; never searches.
    static T* CachedInstance() { return s_instance.Get(); }
    static bool IsInstanceExist() { return s_instance.Get() != nullptr; }

    void Awake() override {
        T* cached = s_instance.Get();
        if (cached && cached != static_cast<T*>(this)) {
            GetScene()->Destroy(*this);
            return;
        }
        if (!cached && GetScene()) {
            FindSingle(*GetScene());
        }
    }

private:
    static T* FindSingle(engine::Scene& scene) {
        std::vector<T*> found = scene.FindObjectsOfType<T>();
        if (found.size() == 1) {
            s_instance = engine::Ref<T>(found.front());
            return found.front();
        }
        std::string name = engine::ReadableTypeName<T>();
        if (found.empty()) {
            engine::Log::Error("Нет ни одного экземпляра " + name + " на сцене!");
        } else {
            engine::Log::Error("На сцене больше одного экземпляра " + name);
        }
        return nullptr;
    }

    inline static engine::Ref<T> s_instance;
};

}  // namespace game
