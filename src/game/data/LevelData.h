#pragma once
// One authored level: its template, the items it buries and asks for, its time limit and its rewards.

#include <string>
#include <vector>

#include "game/core/SerializableDictionary.h"
#include "game/data/BaseDataSO.h"
#include "game/data/BoosterData.h"
#include "game/data/ContentRefs.h"
#include "game/data/ItemData.h"

namespace game {

/// An item kind and how many of it.
struct ItemAmount {
    engine::AssetRef<game::ItemData> ItemData;
    int Amount = 0;
};

/// One level.
class LevelData : public BaseDataSO {
public:
    int Id = 0;
    /// The level's template: ground, soft terrain, spawn groups.
    TemplateRef Prefab;
    /// Not used.
    std::string Scene;
    /// The item kinds to bury and how many of each.
    std::vector<ItemAmount> NeededItems;
    /// Not used.
    std::string LevelName;
    /// Not used.
    SpriteRef LevelSprite;
    /// The time limit in seconds.
    int TimeInSec = 0;
    /// Boosters granted on completion.
    SerializableDictionary<BoosterType, int> RewardBoosters;
    /// Currency paid on completion.
    double RewardCoins = 0;
};

}  // namespace game
