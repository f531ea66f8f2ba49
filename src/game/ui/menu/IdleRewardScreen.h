#pragma once
// The idle-reward popup of the main menu: for now a titled panel that says the idle reward is coming soon.
// Its close button and the dimmed background around it hide it (DisableScreenByBackgroundClick in its
// template).

#include "game/ui/framework/BaseScreen.h"

namespace game {

/// The idle-reward screen; the progression work fills it with the reward collected while away.
class IdleRewardScreen : public BaseScreen {};

}  // namespace game
