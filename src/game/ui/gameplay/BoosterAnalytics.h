#pragma once
// What the game screen's system tells the analytics about boosters. The analytics service implements it
// once it exists; until then nothing is injected and the reports go nowhere.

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
