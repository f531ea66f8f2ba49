/*
 * Makes the debug screen visible on start by following the reference to GameUI and then to its
 * screen; if either is empty, nothing happens.
 */
#include "game/debug/DebugScreenOpener.h"

#include "engine/scene/Reflection.h"
#include "game/debug/DebugScreen.h"
#include "game/ui/framework/GameUI.h"

namespace game {
namespace {

const bool kRegistered = [] {
    engine::RegisterComponent<DebugScreenOpener>("DebugScreenOpener").Field("ui", &DebugScreenOpener::ui);
    return true;
}();

}  // namespace

void DebugScreenOpener::Start() {
    if (GameUI* gameUi = ui.Get()) {
        if (DebugScreen* screen = gameUi->DebugScreen.Get()) {
            screen->SetShowState(true);
        }
    }
}

}  // namespace game
