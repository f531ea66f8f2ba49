#pragma once
// The engine's own sprites: panels, buttons, bars, toggles, the joystick, the popups' shade and the icons its
// screens, rich text and console use. The game adds its own through a sheet of its own.

#include "engine/ui/SpriteSheet.h"

namespace engine::ui {

/// Registers the engine's sprites into a sheet, one call per sprite.
void RegisterEngineSprites(SpriteSheet& sheet);

/// The engine's sheet: registered on the first call, painted once a process (or read from its cache file,
/// SpriteSheet::UseCacheFile); every sprite library packs it.
SpriteSheet& EngineSprites();

}  // namespace engine::ui
