#pragma once
// Base of the authored configuration assets that need the data hub (the static tables, the upgrades, the
// boosters, the player's progress).

#include "engine/scene/Assets.h"
#include "engine/scene/Object.h"

namespace game {

class SharedData;

/// An authored asset with a link to the scene's data hub, set at start by whoever owns the asset.
class BaseDataSO : public engine::Asset {
public:
    /// The hub; not authored, not saved.
    engine::Ref<game::SharedData> SharedData;

    /// Keeps the hub (owners with more to set up at start extend this).
    virtual void InjectData(game::SharedData& hub);
    /// Clears run-time state of the asset; nothing by default.
    virtual void ResetData() {}
};

}  // namespace game
