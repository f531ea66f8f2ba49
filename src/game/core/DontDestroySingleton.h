#pragma once
// A scene component that keeps the first instance that wakes and removes the scene object of any later one.
// The engine runs one scene for the whole session, so the kept instance lives as long as the game.

#include "engine/scene/Scene.h"

namespace game {

/// Base of scene components of which only the first instance survives (T is the concrete component).
template <class T>
class DontDestroySingleton : public engine::SceneComponent {
public:
    /// The surviving instance, or nullptr.
    static T* Instance() { return s_instance.Get(); }

    void Awake() override {
        T* held = s_instance.Get();
        if (!held) {
            s_instance = engine::Ref<T>(static_cast<T*>(this));
        } else if (held != static_cast<T*>(this)) {
            GetScene()->Destroy(GetObject());
        }
    }
    void OnDestroy() override {
        if (s_instance.Get() == static_cast<T*>(this)) {
            s_instance.Reset();
        }
    }

private:
    inline static engine::Ref<T> s_instance;
};

}  // namespace game
