/*
 * Supplies the game's name as a literal that callers must not free.
 */
#include "game/GameInfo.h"

namespace game {

const char* GameName() {
    return "Spadework";
}

}  // namespace game
