#pragma once
// SDL scancodes to the engine's keys.

#include "engine/input/Key.h"

namespace engine {

/// The engine key of an SDL scancode (Key::Unknown for keys the game does not read).
Key KeyFromScancode(int scancode);

}  // namespace engine
