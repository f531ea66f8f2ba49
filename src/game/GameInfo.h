#pragma once
// The game's name as shown in the window title and the logs.

namespace game {

const char* GameName();

}  // namespace game
