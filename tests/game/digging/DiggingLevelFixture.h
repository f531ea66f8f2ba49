#pragma once
// The real game with its first level played from the main menu and ready to dig: the shovel has dropped onto
// the floor at the origin, the three bones the level asks for lie buried away from it. Tests move buried
// items by their objects (they have no bodies) to put them in or out of the ground next to the shovel.

#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include <string>
#include <vector>

#include "engine/scene/Assets.h"
#include "engine/scene/SceneObject.h"
#include "game/core/FromThisLevelMarker.h"
#include "game/core/PrefabFactory.h"
#include "game/core/Providers.h"
#include "game/data/ItemData.h"
#include "game/data/RuntimeData.h"
#include "game/digging/DiggingComponents.h"
#include "game/flow/GameBootFixture.h"
#include "game/flow/LevelComponents.h"
#include "game/ui/framework/GameUI.h"
#include "game/ui/gameplay/GameScreen.h"
#include "game/ui/gameplay/ItemPanel.h"

namespace game {

class DiggingLevel : public GameBootFixture {
public:
    /// Where a test puts an item clear of the ground, within reach of the shovel's tests (the ground's top
    /// is near 0 here, the shovel stands at about (0, -1, 0)).
    static constexpr glm::vec3 kClear{1.5f, 3.0f, 1.0f};
    /// The same spot, buried in the ground.
    static constexpr glm::vec3 kBuried{1.5f, -0.6f, 1.0f};

protected:
    using Entity = engine::ecs::Entity;

    void SetUp() override {
        GameBootFixture::SetUp();
        Frames(1);
        engine::Json tap = Run("tap GameUI/MainMenuScreen/PlayButton");
        ASSERT_NE(tap["ok"], false) << tap.dump();
        for (int i = 0; i < 200 && !Runtime().IsReadyToDig; ++i) {
            Frames(1);
        }
        ASSERT_TRUE(Runtime().IsReadyToDig) << Run("get level").dump();
        Frames(1);
        ASSERT_TRUE(Shovel().IsAlive());
        ASSERT_EQ(Bones().size(), 3u);
    }

    engine::Json Run(const std::string& line) { return *engine->GetAutomation().Execute(line); }

    std::vector<Entity> All() {
        std::vector<Entity> all;
        World().GetAliveEntities(all);
        return all;
    }
    Entity Shovel() {
        for (Entity e : All()) {
            if (e.Has<ShovelProvider>() && e.Has<DrivingByPlayerMarker>()) {
                return e;
            }
        }
        return {};
    }
    /// The level's buried bones, in the order of the world's entities.
    std::vector<Entity> Bones() {
        std::vector<Entity> bones;
        for (Entity e : All()) {
            if (e.Has<ItemProvider>() && e.Has<ItemDataComponent>() &&
                e.Get<ItemDataComponent>().Value->Id == "bone") {
                bones.push_back(e);
            }
        }
        return bones;
    }
    /// The icons on their way to the counters. The copies waiting in their pool keep the entities the scene
    /// gave them at start; a spawned icon has an entity of its own, of the level.
    std::vector<Entity> Icons() {
        std::vector<Entity> icons;
        for (Entity e : All()) {
            if (e.Has<DropItemUiProvider>() && e.Has<FromThisLevelMarker>()) {
                icons.push_back(e);
            }
        }
        return icons;
    }
    /// A copy of an item template spawned as part of the level; it learns what it is in the next frame.
    Entity SpawnItem(const std::string& templateId, const glm::vec3& at) {
        const engine::Template* prefab = engine->GetAssets().Find<engine::Template>(templateId);
        EXPECT_NE(prefab, nullptr) << templateId;
        return Entry().GetPrefabFactory()->Spawn(*prefab, at, glm::quat(1, 0, 0, 0), nullptr, true);
    }

    static engine::SceneObject& ObjectOf(Entity e) { return *e.Get<GameObjectProvider>().Value; }
    static void Place(Entity item, const glm::vec3& at) { ObjectOf(item).GetTransform().SetPosition(at); }
    static ItemData& DataOf(Entity item) { return *item.Get<ItemDataComponent>().Value; }

    /// How many of the item the level still misses.
    int Missing(const std::string& id) {
        for (const auto& [item, count] : Runtime().LevelNeededItems) {
            if (item->Id == id) {
                return count;
            }
        }
        ADD_FAILURE() << "the level does not ask for " << id;
        return -1;
    }
    ItemPanel& BonePanel() { return *Entry().ui->GameScreen->itemPanels.at(0); }

    /// Runs frames until the uncovering test has found the item, at most `limit`; the number run, or -1.
    int UntilDugOut(Entity item, int limit = 30) {
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (item.Has<ItemFoundRequest>() || item.Has<FoundState>()) {
                return i;
            }
        }
        return -1;
    }
};

}  // namespace game
