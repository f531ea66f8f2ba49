/*
 * Connects the development screen's three buttons to their actions. The camera and control buttons
 * just pass the click on as events of this screen, leaving the change to whoever subscribes, while
 * the console button acts here. No click has an effect until ManualStart has run.
 */
#include "game/debug/DebugScreen.h"

#include "engine/console/Console.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"
#include "game/ui/framework/ActionButton.h"

namespace game {

// Each button may be missing from the scene and is then skipped. The handlers capture this screen,
// so it must live as long as they can be called.
void DebugScreen::ManualStart() {
    if (ActionButton* button = changeCameraButton.Get()) {
        button->ClickEvent.Add([this] { OnChangeCameraButtonClick(); });
    }
    if (ActionButton* button = changeControlButton.Get()) {
        button->ClickEvent.Add([this] { OnChangeControlButtonClick(); });
    }
    if (ActionButton* button = openConsoleButton.Get()) {
        button->ClickEvent.Add([this] { OnOpenConsoleButtonClick(); });
    }
}

void DebugScreen::OnChangeCameraButtonClick() {
    ChangeCameraButtonClick.Invoke();
}

void DebugScreen::OnChangeControlButtonClick() {
    ChangeControlButtonClick.Invoke();
}

void DebugScreen::OnOpenConsoleButtonClick() {
    // The console is looked up at each click, and without that service the click does nothing. It
    // is opened, not toggled.
    if (auto* console = GetScene()->GetService<engine::console::DebugConsole>()) {
        console->SetOpen(true);
    }
}

/// Registers the authored types of this file with the reflection registry.
void RegisterDebugScreenTypes() {
    engine::RegisterComponent<DebugScreen>("DebugScreen")
        .Base<BaseScreen>()
        .Field("changeCameraButton", &DebugScreen::changeCameraButton)
        .Field("changeControlButton", &DebugScreen::changeControlButton)
        .Field("openConsoleButton", &DebugScreen::openConsoleButton);
}

}  // namespace game
