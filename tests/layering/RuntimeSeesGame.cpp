// Must not compile: the engine cannot see the game above it.
#include "game/GameBoot.h"
