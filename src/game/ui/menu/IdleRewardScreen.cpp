#include "game/ui/menu/IdleRewardScreen.h"

#include "engine/scene/Reflection.h"
#include "game/ui/framework/ActionButton.h"

namespace game {
namespace {

const bool kRegistered = [] {
    engine::RegisterComponent<IdleRewardScreen>("IdleRewardScreen")
        .Base<BaseScreen>()
        .Field("closeButton", &IdleRewardScreen::closeButton);
    return true;
}();

}  // namespace

void IdleRewardScreen::ManualStart() {
    if (ActionButton* button = closeButton.Get()) {
        button->ClickEvent.Add([this] { OnCloseButtonClick(); });
    }
}

void IdleRewardScreen::OnCloseButtonClick() {
    SetShowState(false);
}

}  // namespace game
