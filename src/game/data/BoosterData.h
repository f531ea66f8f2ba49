#pragma once
// The four single-use boosters a player fires during a level, and the authored tuning of each.

#include <string>

#include "game/data/BaseDataSO.h"
#include "game/data/ContentRefs.h"

namespace game {

/// Which booster. The player's stock tables are keyed by these numbers, so the catalogue numbers them 0 ..
/// n-1.
enum class BoosterType : int { BigShovel = 0, Dynamite = 1, Scanner = 2, SpeedUp = 3 };

/// One booster's tuning, and the player's stock of it.
class BoosterData : public BaseDataSO {
public:
    game::BoosterType BoosterType = game::BoosterType::BigShovel;
    /// Seconds a timed booster lasts (big shovel, speed-up).
    float WorkingTime = 0;
    std::string BoosterName;
    /// Strength: big shovel brush factor, dynamite crater size, scanner stop radius, speed-up dig speed
    /// factor.
    float Value = 0;
    SpriteRef Sprite;

    /// Boosters of this type in the player's stock.
    int GetAmount() const;
    /// Whether the player has unlocked this booster.
    bool IsOpen() const;
};

}  // namespace game
