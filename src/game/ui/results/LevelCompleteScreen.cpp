/*
 * Shows the outcome of a finished level and forwards the two button clicks as events for a system
 * to handle. ManualStart wires the clicks and measures the authored row of reward panels, so it
 * has to run before UpdateBoosters, which moves those panels. Showing the screen refreshes the
 * coin text, while stars and boosters change when a caller passes them in. Rewards fill the panels
 * from the front, and the visible ones are then centered with the measured spacing.
 */
#include "game/ui/results/LevelCompleteScreen.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/Reflection.h"
#include "engine/ui/Ui.h"
#include "game/data/RuntimeData.h"
#include "game/data/StaticData.h"
#include "game/ui/framework/ActionButton.h"
#include "game/ui/gameplay/MoneyText.h"
#include "game/ui/results/BoosterRewardPanel.h"

namespace game {

// The measured spacing and middle are not copied: a copy starts with both at 0 and takes its own
// in ManualStart.
LevelCompleteScreen::LevelCompleteScreen(const LevelCompleteScreen& other)
    : BaseScreen(other),
      getRewardAndGoToTheMainMenu(other.getRewardAndGoToTheMainMenu),
      hideScreenAndGoToMainMenuButton(other.hideScreenAndGoToMainMenuButton),
      rewardMoneyText(other.rewardMoneyText),
      stars(other.stars),
      boosterRewardPanels(other.boosterRewardPanels) {}

void LevelCompleteScreen::ManualStart() {
    getRewardAndGoToTheMainMenu->ClickEvent.Add([this] { GetRewardAndGoToNextLevelButtonTap.Invoke(); });
    hideScreenAndGoToMainMenuButton->ClickEvent.Add([this] { HideScreenAndGoToMainMenuButtonTap.Invoke(); });
    ShowScreen.Add([this] { UpdateView(); });
    // The layout's spacing of the reward panels, kept for spacing the shown ones.
    if (boosterRewardPanels.size() >= 2) {
        auto x = [](const engine::Ref<BoosterRewardPanel>& panel) {
            return panel->GetObject().GetComponent<engine::ui::RectTransform>()->AnchoredPosition.x;
        };
        const float first = x(boosterRewardPanels.front());
        const float last = x(boosterRewardPanels.back());
        // The guard above keeps the divisor at 1 or more. Three panels at x -200, 0 and 200 give
        // 400 / 2 = 200 as the spacing and 0 as the middle; inner panels are not read, so the row
        // is taken to be even.
        _panelSpacing = (last - first) / static_cast<float>(boosterRewardPanels.size() - 1);
        _panelsMiddle = (first + last) * 0.5f;
    }
}

// The reward of the level being completed: the one at the player's level index, not yet advanced.
void LevelCompleteScreen::UpdateView() {
    rewardMoneyText->SetText(MoneyText::Format(Data->RuntimeData->GetLevelReward()));
}

void LevelCompleteScreen::UpdateStars(int count) {
    for (const engine::Ref<engine::SceneObject>& star : stars) {
        star->SetActive(false);
    }
    // A count above the number of stars lights the whole row, and 0 or a negative count lights
    // none.
    for (int i = 0; i < count && i < static_cast<int>(stars.size()); ++i) {
        stars[static_cast<size_t>(i)]->SetActive(true);
    }
}

void LevelCompleteScreen::UpdateBoosters(const SerializableDictionary<BoosterType, int>& rewards) {
    // Checked before a panel is touched. Pairs with count 0 are included, since they use up a
    // panel too.
    if (rewards.Count() > boosterRewardPanels.size()) {
        throw std::invalid_argument("LevelCompleteScreen: " + std::to_string(rewards.Count()) +
                                    " rewarded boosters but " + std::to_string(boosterRewardPanels.size()) +
                                    " reward panels");
    }
    for (const engine::Ref<BoosterRewardPanel>& panel : boosterRewardPanels) {
        panel->GetObject().SetActive(false);
    }
    const StaticData& staticData = *Data->StaticData;
    size_t i = 0;
    for (const auto& [type, count] : rewards) {
        const auto* booster = staticData.BoosterByType.Find(type);
        // Covers both a type absent from the table and an entry whose reference is empty.
        if (!booster || !*booster) {
            throw std::invalid_argument("LevelCompleteScreen: no booster of type " + DescribeKey(type));
        }
        // The index moves on for a count of 0 as well, which can leave a hidden panel between
        // shown ones; the centering closes that gap.
        boosterRewardPanels[i++]->Fill((*booster)->Sprite, count, (*booster)->BoosterName);
    }
    CenterShownPanels();
}

void LevelCompleteScreen::CenterShownPanels() {
    std::vector<engine::ui::RectTransform*> shown;
    for (const engine::Ref<BoosterRewardPanel>& panel : boosterRewardPanels) {
        if (panel->GetObject().ActiveSelf()) {
            if (auto* layout = panel->GetObject().GetComponent<engine::ui::RectTransform>()) {
                shown.push_back(layout);
            }
        }
    }
    // Half the index span. With spacing 200 and middle 0, two shown panels give 0.5 and land at
    // -100 and 100; a single one gives 0 and lands on the middle.
    const float half = static_cast<float>(shown.size()) * 0.5f - 0.5f;
    for (size_t k = 0; k < shown.size(); ++k) {
        const float x = _panelsMiddle + (static_cast<float>(k) - half) * _panelSpacing;
        shown[k]->SetAnchoredPosition({x, shown[k]->AnchoredPosition.y});
    }
}

/// Registers the authored types of this file with the reflection registry.
void RegisterLevelCompleteScreenTypes() {
    engine::RegisterComponent<LevelCompleteScreen>("LevelCompleteScreen")
        .Base<BaseScreen>()
        .Field("getRewardAndGoToTheMainMenu", &LevelCompleteScreen::getRewardAndGoToTheMainMenu)
        .Field("hideScreenAndGoToMainMenuButton", &LevelCompleteScreen::hideScreenAndGoToMainMenuButton)
        .Field("rewardMoneyText", &LevelCompleteScreen::rewardMoneyText)
        .Field("stars", &LevelCompleteScreen::stars)
        .Field("boosterRewardPanels", &LevelCompleteScreen::boosterRewardPanels);
}

}  // namespace game
