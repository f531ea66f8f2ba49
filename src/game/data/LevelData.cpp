/*
 * Registers the level asset, and the item-and-amount record its NeededItems list is made of, with
 * reflection.
 */
#include "game/data/LevelData.h"

namespace game {
namespace {

const bool kRegistered = [] {
    engine::RegisterRecord<ItemAmount>("ItemAmount")
        .Field("ItemData", &ItemAmount::ItemData)
        .Field("Amount", &ItemAmount::Amount);
    // Scene, LevelName and LevelSprite are registered although the rules do not use them, so they
    // remain part of the asset's described fields.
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
    return true;
}();

}  // namespace
}  // namespace game
