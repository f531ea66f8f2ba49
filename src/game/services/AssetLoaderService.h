#pragma once
// Asset loading by reference or by label, on top of the engine's asset database.

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Assets.h"
#include "engine/time/Task.h"

namespace game {

/// The assets of one label, as handed out by LoadAssets; ReleaseAssets empties it.
struct AssetLoadHandle {
    std::string Label;
    std::vector<engine::Asset*> Result;
};

/// Loads assets by reference or by label. The engine loads the whole database at start, so every load
/// completes at once; the operations still return tasks, so callers are written as for a loader that takes
/// time. A label is a folder of asset ids ("items" holds "items/bone" and "items/coin/gold").
class AssetLoaderService {
public:
    explicit AssetLoaderService(engine::Assets& assets);

    /// The asset the reference names, looked up in the database; a missing or mistyped one faults the task
    /// with a ContentError.
    template <class T>
    engine::Task<T*> LoadAsset(engine::AssetRef<T> reference) {
        co_return &_assets->Get<T>(reference.Id());
    }
    /// Every asset of the label, in id order (an unknown label gives an empty list).
    engine::Task<AssetLoadHandle> LoadAssets(std::string label);
    /// Lets go of the handle's assets; the handle is empty afterwards.
    void ReleaseAssets(AssetLoadHandle& handle);
    /// Destroys an object made from a loaded template (at the end of the frame).
    void ReleaseGameObject(engine::SceneObject& object);

private:
    engine::Assets* _assets;
};

}  // namespace game
