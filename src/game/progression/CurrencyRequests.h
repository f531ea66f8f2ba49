#pragma once
// Money asked for on its own entity; the currency system adds it and removes the request.

namespace game {

/// Adds `Value` to the player's money (completion rewards, missions, idle reward, cheats).
struct AddCurrencyRequest {
    double Value = 0;
};

}  // namespace game
