#include "game/debug/DebugScreenOpener.h"

#include "engine/scene/Reflection.h"
#include "game/debug/DebugScreen.h"
#include "game/ui/framework/GameUI.h"

namespace game {

void DebugScreenOpener::Start() {
    if (GameUI* gameUi = ui.Get()) {
        if (DebugScreen* screen = gameUi->DebugScreen.Get()) {
            screen->SetShowState(true);
        }
    }
}

/// Registers the authored types of this file with the reflection registry.
void RegisterDebugScreenOpenerTypes() {
    engine::RegisterComponent<DebugScreenOpener>("DebugScreenOpener").Field("ui", &DebugScreenOpener::ui);
}

}  // namespace game
