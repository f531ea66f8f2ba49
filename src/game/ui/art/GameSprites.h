#pragma once
// The sprites the game paints: boosters, items, upgrades, level badges and task kinds, registered one call
// per sprite into a sheet the game lends to the engine's sprite library when its module attaches.

#include "engine/ui/SpriteSheet.h"

namespace game {

/// Registers every sprite of the game into a sheet: boosters, items, upgrades, level badges, then task kinds.
void RegisterGameSprites(engine::ui::SpriteSheet& sheet);

/// The themes' sprites, one call per sprite (art/BoosterArt.cpp, ItemArt.cpp, UpgradeArt.cpp,
/// LevelBadgeArt.cpp, TaskArt.cpp).
void RegisterBoosterSprites(engine::ui::SpriteSheet& sheet);
void RegisterItemSprites(engine::ui::SpriteSheet& sheet);
void RegisterUpgradeSprites(engine::ui::SpriteSheet& sheet);
void RegisterLevelBadgeSprites(engine::ui::SpriteSheet& sheet);
void RegisterTaskSprites(engine::ui::SpriteSheet& sheet);

/// The game's sheet, registered on the first call (the game module's attach) and painted once a process,
/// when the first engine's sprite library packs it.
const engine::ui::SpriteSheet& GameSprites();

}  // namespace game
