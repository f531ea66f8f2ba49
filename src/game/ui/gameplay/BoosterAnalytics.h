#pragma once
// What the game screen's system tells the analytics about boosters. The analytics service implements it;
// where none is injected (a screen tested on its own) the reports go nowhere.

#include "game/data/BoosterData.h"

namespace game {

/// Receives the game's booster reports.
class IBoosterAnalytics {
public:
    virtual ~IBoosterAnalytics() = default;
    /// The player fired a booster of this type.
    virtual void ReportBoosterUsed(BoosterType type) = 0;
};

}  // namespace game
