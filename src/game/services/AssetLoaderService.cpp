/*
 * Answers label loads by scanning the asset database for matching ids, and hands objects back to
 * their own scene for destruction.
 */
#include "game/services/AssetLoaderService.h"

namespace game {

AssetLoaderService::AssetLoaderService(engine::Assets& assets) : _assets(&assets) {}

engine::Task<AssetLoadHandle> AssetLoaderService::LoadAssets(std::string label) {
    AssetLoadHandle handle{label, {}};
    // The slash keeps whole folder names apart: label "item" gives "item/", which "items/bone"
    // does not match.
    std::string prefix = label + "/";
    for (engine::Asset* asset : _assets->All<engine::Asset>()) {
        if (asset->Id().starts_with(prefix)) {
            handle.Result.push_back(asset);
        }
    }
    co_return handle;
}

void AssetLoaderService::ReleaseAssets(AssetLoadHandle& handle) {
    handle.Result.clear();
}

void AssetLoaderService::ReleaseGameObject(engine::SceneObject& object) {
    object.GetScene()->Destroy(object);
}

}  // namespace game
