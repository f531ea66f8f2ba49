#pragma once
// The sprites the game paints: boosters, items, upgrades, level badges, task kinds and the tutorial's hand,
// registered one call per sprite into a sheet the game lends to the engine's sprite library when its module
// attaches; and the game's icon, painted from two of them.

#include <vector>

#include "engine/ui/SpritePainter.h"
#include "engine/ui/SpriteSheet.h"

namespace game {

/// Registers every sprite of the game into a sheet: boosters, items, upgrades, level badges, task kinds, then
/// the tutorial's.
void RegisterGameSprites(engine::ui::SpriteSheet& sheet);

/// The themes' sprites, one call per sprite (art/BoosterArt.cpp, ItemArt.cpp, UpgradeArt.cpp,
/// LevelBadgeArt.cpp, TaskArt.cpp, TutorialArt.cpp).
void RegisterBoosterSprites(engine::ui::SpriteSheet& sheet);
void RegisterItemSprites(engine::ui::SpriteSheet& sheet);
void RegisterUpgradeSprites(engine::ui::SpriteSheet& sheet);
void RegisterLevelBadgeSprites(engine::ui::SpriteSheet& sheet);
void RegisterTaskSprites(engine::ui::SpriteSheet& sheet);
void RegisterTutorialSprites(engine::ui::SpriteSheet& sheet);

/// The parts of two sprites the game's icon is made of: the big shovel booster and the first level's badge.
std::vector<engine::ui::paint::Part> BigShovelParts();
std::vector<engine::ui::paint::Part> MeadowBadgeParts();

/// The game's icon for desktops and packages, `size` pixels square: the shovel over the meadow badge.
engine::Image PaintGameIcon(int size);

/// The game's sheet, registered on the first call (the game module's attach) and painted once a process
/// (or read from its cache file, SpriteSheet::UseCacheFile), when the first engine's sprite library packs it.
engine::ui::SpriteSheet& GameSprites();

}  // namespace game
