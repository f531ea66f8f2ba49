/*
 * Fills an asset store with four small templates and checks how the loader service answers
 * requests against it. Loads by reference or by label hand back tasks that are already finished,
 * so the tests read the outcome at once and step no frames. What was loaded or instantiated goes
 * back through the service's release calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Assets.h"
#include "engine/scene/Scene.h"
#include "game/services/AssetLoaderService.h"

namespace game {
namespace {

class AssetLoaderFixture : public ::testing::Test {
protected:
    AssetLoaderFixture() {
        const char* root = R"({"type": "Template", "root": {"name": "Thing"}})";
        // "itemsets/a" begins with the same letters as the label "items" but lies in another
        // folder, so a plain text prefix match would wrongly include it.
        assets.LoadDocuments({{"items/bone", "", root},
                              {"items/coin/gold", "", root},
                              {"itemsets/a", "", root},
                              {"levels/one", "", root}});
    }
    engine::Assets assets;
    // Built from the store before the constructor body loads the documents, so it has to look
    // assets up when asked.
    AssetLoaderService loader{assets};
};

TEST_F(AssetLoaderFixture, LoadAssetCompletesWithTheReferencedAsset) {
    engine::Template& bone = assets.Get<engine::Template>("items/bone");
    auto task = loader.LoadAsset(engine::AssetRef<engine::Template>("items/bone", &bone));
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), &bone);
}

TEST_F(AssetLoaderFixture, LoadAssetOfAMissingIdFaults) {
    auto task = loader.LoadAsset(engine::AssetRef<engine::Template>("items/none", nullptr));
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), engine::ContentError);
}

TEST_F(AssetLoaderFixture, LoadAssetsGivesTheLabelsFolderAndReleaseEmptiesTheHandle) {
    auto task = loader.LoadAssets("items");
    ASSERT_TRUE(task.IsCompleted());
    AssetLoadHandle handle = task.Result();
    std::vector<std::string> ids;
    for (engine::Asset* asset : handle.Result) {
        ids.push_back(asset->Id());
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"items/bone", "items/coin/gold"}));
    loader.ReleaseAssets(handle);
    EXPECT_TRUE(handle.Result.empty());
    EXPECT_TRUE(loader.LoadAssets("sounds").Result().Result.empty());
}

TEST_F(AssetLoaderFixture, ReleaseGameObjectDestroysTheCopy) {
    engine::Scene scene;
    engine::SceneObject& thing = assets.Get<engine::Template>("levels/one").Instantiate(scene);
    loader.ReleaseGameObject(thing);
    // The lookup comes after the flush, which carries out pending destruction.
    scene.FlushDestroyed();
    EXPECT_EQ(scene.Find("Thing"), nullptr);
}

}  // namespace
}  // namespace game
