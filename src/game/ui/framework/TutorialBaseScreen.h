#pragma once
// A tutorial hint screen: no behaviour of its own, the tutorial shows and hides it.

#include "game/ui/framework/BaseScreen.h"

namespace game {

/// The hint screen of one tutorial step.
class TutorialBaseScreen : public BaseScreen {};

}  // namespace game
