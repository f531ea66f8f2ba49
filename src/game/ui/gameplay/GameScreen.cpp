/*
 * Fills the in-level overlay with values pushed in from outside and passes player input out as
 * events. InitLevelObjects assigns item kinds to panels, and the later item calls find their panel
 * through the map it builds. InitBoosterButtons binds boosters to buttons by index and forwards
 * the buttons' events through the screen's own, so listeners need to subscribe only once, to the
 * screen. The screen itself changes neither stock nor game state.
 */
#include "game/ui/gameplay/GameScreen.h"

#include "engine/scene/Reflection.h"
#include "engine/ui/Ui.h"
#include "game/data/BoosterData.h"
#include "game/data/ItemData.h"
#include "game/data/LevelData.h"
#include "game/ui/framework/ActionButton.h"
#include "game/ui/gameplay/BoosterButton.h"
#include "game/ui/gameplay/ItemPanel.h"
#include "game/ui/gameplay/MoneyText.h"

namespace game {
namespace {

constexpr float kLevelPanelMoveSeconds = 0.8f;

}  // namespace

// The item map and the booster handles are left out on purpose: they refer to the original's
// panels and subscriptions. The events and the money tween also start fresh. A new authored field
// must be added here as well as in the registration below.
GameScreen::GameScreen(const GameScreen& other)
    : BaseScreen(other),
      moneyText(other.moneyText),
      timerText(other.timerText),
      timerProgressBarImage(other.timerProgressBarImage),
      itemPanels(other.itemPanels),
      pauseButton(other.pauseButton),
      boosterButtons(other.boosterButtons),
      levelText(other.levelText),
      carImage(other.carImage),
      levelProgressBarTransform(other.levelProgressBarTransform),
      levelProgressMoveBarFill(other.levelProgressMoveBarFill),
      levelPanel(other.levelPanel) {}

GameScreen::~GameScreen() {
    // Stops a count that is still running, so it does not go on after the screen is gone.
    _moneyCountUp.Kill();
}

// Each call adds another click handler, so this must run once per screen.
void GameScreen::ManualStart() {
    // Replaces the time authored for the panel, or its default of 0.25 seconds.
    levelPanel.SetTime(kLevelPanelMoveSeconds);
    // The level flow fills the screen; showing it refreshes nothing.
    pauseButton->ClickEvent.Add([this] { OnPauseButtonClick(); });
}

void GameScreen::OnPauseButtonClick() {
    PauseButtonClick.Invoke();
}

void GameScreen::UpdateMoneyText(double amount) {
    MoneyText::CountUp(*moneyText, _moneyCountUp, amount);
}

void GameScreen::UpdateTimerText(const std::string& text) {
    timerText->SetText(text);
}

void GameScreen::UpdateLevelProgressBar(float value) {
    // Despite the method's name this is the timer's bar; the level progress fields are not
    // touched. With a quarter of the time left, the value is 0.25.
    timerProgressBarImage->SetFillAmount(value);
}

void GameScreen::InitLevelObjects(const std::vector<ItemAmount>& neededItems) {
    _itemPanelByData.clear();
    // All panels are hidden first, so none stays visible from a level with more item kinds. With
    // four panels and two needed items, the first two are shown again below and the other two stay
    // hidden.
    for (const engine::Ref<ItemPanel>& panel : itemPanels) {
        panel->panelGo->SetActive(false);
    }
    for (size_t i = 0; i < neededItems.size() && i < itemPanels.size(); ++i) {
        ItemData& data = *neededItems[i].ItemData;
        ItemPanel& panel = *itemPanels[i];
        panel.SetItem(data, neededItems[i].Amount);
        panel.panelGo->SetActive(true);
        // The key is the address of the item data, so lookups must pass the same object, not an
        // equal copy. Items beyond the number of panels get no entry.
        _itemPanelByData[&data] = &panel;
    }
}

ItemPanel* GameScreen::PanelOf(const ItemData& data) const {
    auto it = _itemPanelByData.find(&data);
    return it == _itemPanelByData.end() ? nullptr : it->second;
}

void GameScreen::ObjectFound(ItemData& data, int amount) {
    if (ItemPanel* panel = PanelOf(data)) {
        // The amount replaces the shown number and is not subtracted from it. An item without a
        // panel is ignored.
        panel->SetItem(data, amount);
        panel->PlayVfx();
    }
}

glm::vec3 GameScreen::GetItemPanelImageWorldPosition(ItemData& data) const {
    if (ItemPanel* panel = PanelOf(data)) {
        return panel->itemImage->GetTransform().Position();
    }
    // The zero vector stands for "no panel"; a caller that must tell this from a real position can
    // ask PanelOf.
    return glm::vec3(0.0f);
}

void GameScreen::InitBoosterButtons(const std::vector<engine::AssetRef<BoosterData>>& boosters) {
    // Resizing keeps the handles of an earlier call, which the loop needs to remove the old
    // subscriptions. Without that removal, a second call would forward each tap twice, and
    // GameScreenSystem would take two boosters for one tap. Buttons beyond the end of the booster
    // list are left as they are.
    _boosterHandles.resize(boosterButtons.size());
    for (size_t i = 0; i < boosterButtons.size() && i < boosters.size(); ++i) {
        BoosterButton& button = *boosterButtons[i];
        button.UpdateInfoByData(*boosters[i]);
        auto& [useHandle, reloadedHandle] = _boosterHandles[i];
        button.UseBooster.Remove(useHandle);
        button.Reloaded.Remove(reloadedHandle);
        useHandle = button.UseBooster.Add([this](BoosterData& data) { UseBooster.Invoke(data); });
        reloadedHandle = button.Reloaded.Add([this](BoosterData& data) { Reloaded.Invoke(data); });
    }
}

void GameScreen::UpdateBoosters() {
    for (const engine::Ref<BoosterButton>& button : boosterButtons) {
        // A button that has no booster yet returns from this at once.
        button->SetActivated();
    }
}

/// Registers the authored types of this file with the reflection registry.
void RegisterGameScreenTypes() {
    engine::RegisterComponent<GameScreen>("GameScreen")
        .Base<BaseScreen>()
        .Field("moneyText", &GameScreen::moneyText)
        .Field("timerText", &GameScreen::timerText)
        .Field("timerProgressBarImage", &GameScreen::timerProgressBarImage)
        .Field("itemPanels", &GameScreen::itemPanels)
        .Field("pauseButton", &GameScreen::pauseButton)
        .Field("boosterButtons", &GameScreen::boosterButtons)
        .Field("levelText", &GameScreen::levelText)
        .Field("carImage", &GameScreen::carImage)
        .Field("levelProgressBarTransform", &GameScreen::levelProgressBarTransform)
        .Field("levelProgressMoveBarFill", &GameScreen::levelProgressMoveBarFill)
        .Field("levelPanel", &GameScreen::levelPanel);
}

}  // namespace game
