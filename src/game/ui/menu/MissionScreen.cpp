#include "game/ui/menu/MissionScreen.h"

#include "engine/scene/Reflection.h"
#include "game/ui/framework/ActionButton.h"

namespace game {

void MissionScreen::ManualStart() {
    if (ActionButton* button = closePanelButton.Get()) {
        button->ClickEvent.Add([this] { OnCloseButtonClick(); });
    }
}

void MissionScreen::OnCloseButtonClick() {
    SetShowState(false);
}

/// Registers the authored types of this file with the reflection registry.
void RegisterMissionScreenTypes() {
    engine::RegisterComponent<MissionScreen>("MissionScreen")
        .Base<BaseScreen>()
        .Field("closePanelButton", &MissionScreen::closePanelButton);
}

}  // namespace game
