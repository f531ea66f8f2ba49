#include "game/data/TutorialStep.h"

#include "engine/scene/Reflection.h"

namespace game {

/// Registers the authored types of this file with the reflection registry.
void RegisterTutorialStepTypes() {
    engine::RegisterEnum<TutorialStep>("TutorialStep", {{"None", TutorialStep::None},
                                                        {"Movement", TutorialStep::Movement},
                                                        {"DigIt", TutorialStep::DigIt},
                                                        {"Booster", TutorialStep::Booster}});
}

}  // namespace game
