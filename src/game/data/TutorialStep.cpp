/*
 * Registers the tutorial steps by name, so that reflection can translate between the text and the
 * enum value.
 */
#include "game/data/TutorialStep.h"

#include "engine/scene/Reflection.h"

namespace game {
namespace {

// A step added to the enum needs its own pair here to be known by name.
const bool kRegistered = [] {
    engine::RegisterEnum<TutorialStep>("TutorialStep", {{"None", TutorialStep::None},
                                                        {"Movement", TutorialStep::Movement},
                                                        {"DigIt", TutorialStep::DigIt},
                                                        {"Booster", TutorialStep::Booster}});
    return true;
}();

}  // namespace
}  // namespace game
