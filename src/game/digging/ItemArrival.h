#pragma once
// What happens when a dug-out item's icon reaches its counter on the game screen: one fewer of the item is
// missing, its panel shows the new count, the level's goal is checked, and the stack sound plays at the pitch
// of the running count. The icon's flight ends here; the automation's `arrive` does the same.

#include <optional>

#include "engine/ecs/Ecs.h"

namespace game {

class AudioService;
class GameUI;
class ItemData;
class RuntimeData;

/// The missing count of the item after its arrival, or nothing when the level does not ask for it.
std::optional<int> ArriveAtCounter(RuntimeData& runtime, GameUI& ui, engine::ecs::World& world,
                                   AudioService* audio, ItemData& item);

}  // namespace game
