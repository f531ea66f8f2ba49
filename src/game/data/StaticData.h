#pragma once
// The content tables of the game: levels, items, upgrades, boosters, missions, the tutorial chain, object
// templates and layer masks, with the lookup tables built from them at start.

#include <string>
#include <vector>

#include "game/core/LayerMask.h"
#include "game/core/SerializableDictionary.h"
#include "game/data/BaseDataSO.h"
#include "game/data/BoosterData.h"
#include "game/data/ContentRefs.h"
#include "game/data/IdleRewardsData.h"
#include "game/data/ItemData.h"
#include "game/data/LevelData.h"
#include "game/data/MissionData.h"
#include "game/data/PrefabData.h"
#include "game/data/ShovelData.h"
#include "game/data/TutorialStep.h"
#include "game/data/UpgradeData.h"

namespace game {

/// Item kinds by size group, in the order of StaticData.AllItems.
using ItemsByGroupType =
    SerializableDictionary<ItemsGroupType, std::vector<engine::AssetRef<game::ItemData>>>;

/// The content tables.
class StaticData : public BaseDataSO {
public:
    game::PrefabData PrefabData;
    /// All levels; PlayerData.LevelIdx indexes it.
    std::vector<engine::AssetRef<LevelData>> Levels;
    /// -1 = off; otherwise the level index loaded instead of the saved one (a development aid).
    int AlwaysLoadWorldId = -1;
    std::vector<engine::AssetRef<UpgradeData>> AllUpgrades;
    std::vector<engine::AssetRef<UpgradeData>> Skills;
    std::vector<engine::AssetRef<game::ItemData>> AllItems;
    /// The item used by the tutorial level and for buried items that cannot be identified.
    engine::AssetRef<game::ItemData> TutorialItemData;
    /// Every booster, in the order the game screen shows them.
    std::vector<engine::AssetRef<BoosterData>> Boosters;
    // Built by InjectData.
    SerializableDictionary<BoosterType, engine::AssetRef<BoosterData>> BoosterByType;
    SerializableDictionary<UpgradeType, engine::AssetRef<UpgradeData>> AllUpgradeDataByUpgradeType;
    SerializableDictionary<StatType, engine::AssetRef<UpgradeData>> StatUpgradeDataByStatType;
    engine::AssetRef<game::IdleRewardsData> IdleRewardsData;
    /// The icon of each task kind on the mission screen.
    SerializableDictionary<TaskType, SpriteRef> TaskSprites;
    engine::AssetRef<game::ShovelData> ShovelData;
    // Built by InjectData.
    ItemsByGroupType ItemsByGroup;
    /// Tutorial steps; true: the next step starts as soon as this one is finished.
    SerializableDictionary<TutorialStep, bool> TutorDependenceByStep;
    /// The mission chain; PlayerData.MissionIdx indexes it.
    std::vector<engine::AssetRef<MissionData>> Missions;
    std::string GroundTag;
    MaterialRef TerrainMat;
    LayerMask RaycastMask;
    LayerMask PlayerMask;
    LayerMask BlocksMask;
    /// The layers of the ray test that decides whether an item is dug out.
    LayerMask GroundMask;
    /// The ray mask of the shovel controller.
    LayerMask UndergroundMask;

    /// Gives the upgrades and boosters the hub and rebuilds the lookup tables. Two upgrades of one type, two
    /// boosters of one type or two base-stat upgrades of one stat raise engine::ContentError.
    void InjectData(game::SharedData& hub) override;

    /// The level at `index` of Levels; std::out_of_range naming the index and the number of levels when
    /// there is none.
    const LevelData& LevelAt(int index) const;

    /// The layer index of PlayerMask.
    int GetPlayerLayer() const;
    /// The layer index of BlocksMask.
    int GetBlocksLayer() const;
    /// The layer index of GroundMask.
    int GetGroundLayer() const;
};

}  // namespace game
