/*
 * Makes the tutorial hint screen available to scene content by registering it under its name.
 */
#include "game/ui/framework/TutorialBaseScreen.h"

#include "engine/scene/Reflection.h"

namespace game {
namespace {

const bool kRegistered = [] {
    engine::RegisterComponent<TutorialBaseScreen>("TutorialBaseScreen");
    return true;
}();

}  // namespace
}  // namespace game
