#pragma once
// Money asked for or taken on its own entity; CalculateCurrencySystem applies each request and removes it.

namespace game {

/// Adds `Value` to the player's money (completion rewards, missions, idle reward, cheats).
struct AddCurrencyRequest {
    double Value = 0;
};

/// Takes `Value` from the player's money; a balance too small for it ends at 0.
struct SubtractCurrencyRequest {
    double Value = 0;
};

}  // namespace game
