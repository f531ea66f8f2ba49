#pragma once
// Requests of the first-run tutorial, each on its own entity; the tutorial system handles and removes them.

#include "game/data/TutorialStep.h"

namespace game {

struct StartTutorialRequest {
    game::TutorialStep TutorialStep{};
};

struct CompleteTutorialRequest {
    game::TutorialStep TutorialStep{};
};

}  // namespace game
