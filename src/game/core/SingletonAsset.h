#pragma once
// An authored asset that one static slot points at once it has been chosen as the instance.

#include "engine/scene/Assets.h"

namespace game {

/// Base of assets reachable through a static instance slot (T is the concrete asset).
template <class T>
class SingletonAsset : public engine::Asset {
public:
    /// The asset stored by the last CreateInstance, or nullptr.
    inline static T* Instance = nullptr;

    ~SingletonAsset() override {
        if (Instance && static_cast<SingletonAsset*>(Instance) == this) {
            Instance = nullptr;
        }
    }

    /// Makes this asset the instance.
    void CreateInstance() { Instance = static_cast<T*>(this); }
};

}  // namespace game
