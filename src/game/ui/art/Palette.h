#pragma once
// The colours of the game's art: the same bright casual palette as the engine's panels and icons, so items,
// boosters, upgrades and level badges sit well beside them.

#include "engine/core/Color.h"

namespace game::art {

inline const engine::Color kGold{1.0f, 0.8f, 0.18f};
inline const engine::Color kYellow{1.0f, 0.86f, 0.12f};
inline const engine::Color kRed{0.94f, 0.26f, 0.22f};
inline const engine::Color kGreen{0.33f, 0.8f, 0.26f};
inline const engine::Color kBlue{0.22f, 0.56f, 0.96f};
inline const engine::Color kOrange{1.0f, 0.56f, 0.12f};
inline const engine::Color kBrown{0.62f, 0.38f, 0.2f};
inline const engine::Color kSteel{0.72f, 0.78f, 0.86f};
inline const engine::Color kBone{0.97f, 0.93f, 0.8f};
inline const engine::Color kInk{0.18f, 0.18f, 0.26f};
inline const engine::Color kWhite{1, 1, 1, 1};

}  // namespace game::art
