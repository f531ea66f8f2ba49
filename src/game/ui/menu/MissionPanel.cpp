/*
 * Draws one mission card from plain values passed in by MissionScreen; the card keeps no mission
 * data, so it changes only when it is called again. The numeric UpdateView turns the amount into
 * text and forwards to the text one, which does all the drawing. SetStateView switches the card's
 * parts together, and FillColor picks the bar's colour from the mission's place in the chain.
 */
#include "game/ui/menu/MissionPanel.h"

#include <fmt/format.h>

#include "engine/scene/Reflection.h"
#include "engine/ui/Ui.h"
#include "game/core/Utility.h"

namespace game {

MissionPanel::MissionPanel(const MissionPanel& other)
    : engine::SceneComponent(other),
      rewardText(other.rewardText),
      missionText(other.missionText),
      checkImageGo(other.checkImageGo),
      rewardImage(other.rewardImage),
      progressBarFillImage(other.progressBarFillImage),
      view(other.view),
      currentMissionColor(other.currentMissionColor),
      disabledMissionColor(other.disabledMissionColor),
      doneMissionColor(other.doneMissionColor) {}

void MissionPanel::UpdateView(double reward, int current, int goal, const std::string& rewardSprite,
                              bool isNextMission, int missionNum, bool isCurrentMission, bool isRewardTaken) {
    UpdateView(Utility::FormatNumber(reward, "F0"), current, goal, rewardSprite, isNextMission, missionNum,
               isCurrentMission, isRewardTaken);
}

// missionNum is the zero-based index in the chain, while current and goal count finished tasks.
// With missionNum 2, current 1 and goal 4 the card reads "Mission 3" and its bar is filled to
// 0.25.
void MissionPanel::UpdateView(const std::string& reward, int current, int goal,
                              const std::string& rewardSprite, bool isNextMission, int missionNum,
                              bool isCurrentMission, bool isRewardTaken) {
    // This has to come first, since it also switches the check mark on; the SetActive on
    // checkImageGo below then sets it to the real state. The other way round, every drawn card
    // would show as claimed.
    SetStateView(true);
    rewardImage->SetSprite(rewardSprite);
    rewardText->SetText(reward);
    checkImageGo->SetActive(isRewardTaken);
    progressBarFillImage->SetFillAmount(static_cast<float>(current) / static_cast<float>(goal));
    missionText->SetText(fmt::format("Mission {}", missionNum + 1));
    progressBarFillImage->Color = FillColor(isNextMission, isCurrentMission);
}

// The tests run in order of priority, so the current flag wins if both are set. With neither set,
// the mission lies before the current one and keeps the done colour.
engine::Color MissionPanel::FillColor(bool isNextMission, bool isCurrentMission) const {
    engine::Color color = doneMissionColor;
    if (isNextMission) {
        color = disabledMissionColor;
    }
    if (isCurrentMission) {
        color = currentMissionColor;
    }
    return color;
}

void MissionPanel::SetStateView(bool state) {
    rewardImage->GetObject().SetActive(state);
    rewardText->GetObject().SetActive(state);
    checkImageGo->SetActive(state);
    missionText->GetObject().SetActive(state);
    view->SetActive(state);
}

/// Registers the authored types of this file with the reflection registry.
void RegisterMissionPanelTypes() {
    // UpdateView and SetStateView use all six references below without a null check, so a card has
    // to be authored with each of them assigned.
    engine::RegisterComponent<MissionPanel>("MissionPanel")
        .Field("rewardText", &MissionPanel::rewardText)
        .Field("missionText", &MissionPanel::missionText)
        .Field("checkImageGo", &MissionPanel::checkImageGo)
        .Field("rewardImage", &MissionPanel::rewardImage)
        .Field("progressBarFillImage", &MissionPanel::progressBarFillImage)
        .Field("view", &MissionPanel::view)
        .Field("currentMissionColor", &MissionPanel::currentMissionColor)
        .Field("disabledMissionColor", &MissionPanel::disabledMissionColor)
        .Field("doneMissionColor", &MissionPanel::doneMissionColor);
}

}  // namespace game
