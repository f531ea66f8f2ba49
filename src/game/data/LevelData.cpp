/*
 * Registers the level asset and its item/amount pair with the reflection registry.
 */
#include "game/data/LevelData.h"

namespace game {

/// Registers the authored types of this file with the reflection registry.
void RegisterLevelDataTypes() {
    // This is the element type of LevelData::NeededItems; it refers to the item kind by asset
    // reference and holds no copy of it.
    engine::RegisterRecord<ItemAmount>("ItemAmount")
        .Field("ItemData", &ItemAmount::ItemData)
        .Field("Amount", &ItemAmount::Amount);
    // RewardBoosters is keyed by BoosterType, which comes from BoosterData.h and is not registered
    // here.
    engine::RegisterAsset<LevelData>("LevelData")
        .Field("Id", &LevelData::Id)
        .Field("Prefab", &LevelData::Prefab)
        .Field("Scene", &LevelData::Scene)
        .Field("NeededItems", &LevelData::NeededItems)
        .Field("LevelName", &LevelData::LevelName)
        .Field("LevelSprite", &LevelData::LevelSprite)
        .Field("TimeInSec", &LevelData::TimeInSec)
        .Field("RewardBoosters", &LevelData::RewardBoosters)
        .Field("RewardCoins", &LevelData::RewardCoins);
}

}  // namespace game
