#pragma once
// A booster asked for by the game screen after it took one from the stock; the booster's system handles it.

#include "game/data/BoosterData.h"

namespace game {

struct UseBoosterRequest {
    BoosterType Type{};
};

}  // namespace game
