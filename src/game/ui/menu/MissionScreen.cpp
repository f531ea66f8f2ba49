/*
 * Hides the popup when its close button is clicked; ManualStart makes that link, and without an
 * assigned button it leaves the popup with no click handler of its own.
 */
#include "game/ui/menu/MissionScreen.h"

#include "engine/scene/Reflection.h"
#include "game/ui/framework/ActionButton.h"

namespace game {
namespace {

const bool kRegistered = [] {
    engine::RegisterComponent<MissionScreen>("MissionScreen")
        .Base<BaseScreen>()
        .Field("closePanelButton", &MissionScreen::closePanelButton);
    return true;
}();

}  // namespace

void MissionScreen::ManualStart() {
    if (ActionButton* button = closePanelButton.Get()) {
        button->ClickEvent.Add([this] { OnCloseButtonClick(); });
    }
}

void MissionScreen::OnCloseButtonClick() {
    SetShowState(false);
}

}  // namespace game
