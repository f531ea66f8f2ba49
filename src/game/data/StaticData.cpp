/*
 * Turns the content lists into lookup tables and answers checked level queries and layer queries.
 * InjectData hands the hub to the upgrades and boosters, then rebuilds four tables from the lists.
 * Three of them refuse a repeated key, while items are gathered into groups. The tables are not
 * among the registered fields, so they are derived from the lists here.
 */
#include "game/data/StaticData.h"

#include <fmt/format.h>

#include <stdexcept>

#include "game/core/Utility.h"

namespace game {
namespace {

// Adds to a lookup table, turning a repeated key into a content error that names the asset and the table.
template <class K, class V>
void AddUnique(SerializableDictionary<K, V>& table, const K& key, const V& value, const StaticData& owner,
               const char* tableName, const char* what) {
    // Tested before adding, so the error can name the asset, the table and the key. Entries added
    // earlier stay in the table when this throws.
    if (table.ContainsKey(key)) {
        throw engine::ContentError("StaticData '" + owner.Id() + "': " + tableName + ": two " + what + " " +
                                   DescribeKey(key) + " (keys must be unique)");
    }
    table.Add(key, value);
}

}  // namespace

void StaticData::InjectData(game::SharedData& hub) {
    BaseDataSO::InjectData(hub);
    for (auto& upgrade : AllUpgrades) {
        upgrade->InjectData(hub);
    }
    for (auto& booster : Boosters) {
        booster->InjectData(hub);
    }
    // Cleared first because a second call would otherwise meet the keys of the first one and
    // throw.
    AllUpgradeDataByUpgradeType.Clear();
    for (const auto& upgrade : AllUpgrades) {
        AddUnique(AllUpgradeDataByUpgradeType, upgrade->UpgradeType, upgrade, *this, "AllUpgrades",
                  "upgrades with UpgradeType");
    }
    // Items may share a Group and keep their AllItems order within it. Without the clear, a second
    // call would list each item twice.
    ItemsByGroup.Clear();
    for (const auto& item : AllItems) {
        ItemsByGroup[item->Group].push_back(item);
    }
    BoosterByType.Clear();
    for (const auto& booster : Boosters) {
        AddUnique(BoosterByType, booster->BoosterType, booster, *this, "Boosters",
                  "boosters with BoosterType");
    }
    // StatType has to be unique only among upgrades with IsBaseStat set: two upgrades may share
    // one as long as at most one of them is a base stat.
    StatUpgradeDataByStatType.Clear();
    for (const auto& upgrade : AllUpgrades) {
        if (upgrade->IsBaseStat) {
            AddUnique(StatUpgradeDataByStatType, upgrade->StatType, upgrade, *this, "AllUpgrades",
                      "base-stat upgrades with StatType");
        }
    }
}

const LevelData& StaticData::LevelAt(int index) const {
    // With 3 levels, indices 0 to 2 pass while -1 and 3 throw. An empty slot inside the range
    // throws the same error, so the reference returned below refers to a level that is present.
    if (index < 0 || static_cast<size_t>(index) >= Levels.size() || !Levels[static_cast<size_t>(index)]) {
        throw std::out_of_range(
            fmt::format("there is no level {} (the game has {} levels)", index, Levels.size()));
    }
    return *Levels[static_cast<size_t>(index)];
}

int StaticData::GetPlayerLayer() const {
    return Utility::ToLayer(PlayerMask.Value);
}

int StaticData::GetBlocksLayer() const {
    return Utility::ToLayer(BlocksMask.Value);
}

int StaticData::GetGroundLayer() const {
    return Utility::ToLayer(GroundMask.Value);
}

/// Registers the authored types of this file with the reflection registry.
void RegisterStaticDataTypes() {
    engine::RegisterAsset<StaticData>("StaticData")
        .Field("PrefabData", &StaticData::PrefabData)
        .Field("Levels", &StaticData::Levels)
        .Field("AlwaysLoadWorldId", &StaticData::AlwaysLoadWorldId)
        .Field("AllUpgrades", &StaticData::AllUpgrades)
        .Field("Skills", &StaticData::Skills)
        .Field("AllItems", &StaticData::AllItems)
        .Field("TutorialItemData", &StaticData::TutorialItemData)
        .Field("Boosters", &StaticData::Boosters)
        .Field("IdleRewardsData", &StaticData::IdleRewardsData)
        .Field("TaskSprites", &StaticData::TaskSprites)
        .Field("ShovelData", &StaticData::ShovelData)
        .Field("TutorDependenceByStep", &StaticData::TutorDependenceByStep)
        .Field("Missions", &StaticData::Missions)
        .Field("GroundTag", &StaticData::GroundTag)
        .Field("TerrainMat", &StaticData::TerrainMat)
        .Field("RaycastMask", &StaticData::RaycastMask)
        .Field("PlayerMask", &StaticData::PlayerMask)
        .Field("BlocksMask", &StaticData::BlocksMask)
        .Field("GroundMask", &StaticData::GroundMask)
        .Field("UndergroundMask", &StaticData::UndergroundMask);
}

}  // namespace game
