/*
 * Shows the mission chain and the current mission's tasks by copying player progress into two
 * fixed sets of panels. The chain and the upgrade table have to be handed over before the first
 * InitMissionData, because that call runs UpdateView, which reads both. UpdateView redraws
 * everything, then scrolls the strip and decides whether the claim button can be pressed. The
 * claim itself is only passed on as GetRewardButtonClick; the listener pays the reward and hands
 * back the next mission, which redraws the screen.
 */
#include "game/ui/menu/MissionScreen.h"

#include "engine/scene/Reflection.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Ui.h"
#include "game/data/PlayerData.h"
#include "game/data/SharedData.h"
#include "game/data/StaticData.h"
#include "game/ui/framework/ActionButton.h"
#include "game/ui/menu/MissionPanel.h"
#include "game/ui/menu/TaskPanel.h"

namespace game {

namespace {

constexpr float kScrollSeconds = 0.2f;

}  // namespace

// Takes over only the authored references and sprites. The mission, chain, upgrade table and
// scroll tween stay at their defaults, so UpdateView does nothing on a copy until InitMissionData
// is called on it.
MissionScreen::MissionScreen(const MissionScreen& other)
    : BaseScreen(other),
      getRewardButton(other.getRewardButton),
      closePanelButton(other.closePanelButton),
      taskPanels(other.taskPanels),
      missionPanels(other.missionPanels),
      items(other.items),
      content(other.content),
      tasksContent(other.tasksContent),
      scrollRect(other.scrollRect),
      rewardSprites(other.rewardSprites) {}

MissionScreen::~MissionScreen() {
    _scrollTween.Kill();
}

// Both buttons are optional. Each call adds its handlers again, so it should run once per screen;
// a second run would raise the claim event twice for one click. UpdateView hangs on ShowScreen
// because task progress can change while the popup is closed.
void MissionScreen::ManualStart() {
    if (ActionButton* button = closePanelButton.Get()) {
        button->ClickEvent.Add([this] { OnCloseButtonClick(); });
    }
    if (ActionButton* button = getRewardButton.Get()) {
        button->ClickEvent.Add([this] { OnGetRewardButtonClick(); });
    }
    ShowScreen.Add([this] { UpdateView(); });
}

void MissionScreen::OnCloseButtonClick() {
    SetShowState(false);
}

void MissionScreen::OnGetRewardButtonClick() {
    GetRewardButtonClick.Invoke();
}

void MissionScreen::InitMissionData(engine::AssetRef<MissionData> missionData, int missionIdx) {
    currentMissionData = std::move(missionData);
    currentMissionDataIdx = missionIdx;
    UpdateView();
}

// Copies the list of references without redrawing; the panels pick it up at the next UpdateView.
void MissionScreen::InitMissionsData(const std::vector<engine::AssetRef<MissionData>>& data) {
    missionsData = data;
}

// Keeps just the address, so the table must outlive the screen.
void MissionScreen::InitCarUpgradeForMissionReward(const UpgradeTable& table) {
    upgradeDataByUpgradeType = &table;
}

// The upgrade branch goes through the table pointer, so InitCarUpgradeForMissionReward must have
// run before a mission with a non-money reward is drawn. The money branch needs only the authored
// rewardSprites.
SpriteRef MissionScreen::RewardSprite(const MissionData& mission) const {
    if (mission.MissionRewardType != MissionRewardType::Money) {
        return upgradeDataByUpgradeType->At(mission.RewardCarUpgrade)->UpgradeSprite;
    }
    return rewardSprites.At(mission.MissionRewardType);
}

void MissionScreen::UpdateView() {
    const MissionData* mission = currentMissionData.Get();
    if (!mission) {
        return;
    }
    PlayerData& player = *Data->PlayerData;
    const auto& taskSprites = Data->StaticData->TaskSprites;

    // The current mission's tasks, one panel each.
    for (const engine::Ref<TaskPanel>& panel : taskPanels) {
        // All panels go off first, so a mission with two tasks does not leave the third panel of
        // an earlier one on show.
        panel->GetObject().SetActive(false);
    }
    // Starts true and is only ever lowered: tasks at 5 of 5 and 2 of 3 leave it false, while a
    // mission with an empty task list leaves it true and the claim enabled.
    bool allDone = true;
    for (size_t i = 0; i < mission->Tasks.size() && i < taskPanels.size(); ++i) {
        const TaskData& task = mission->Tasks[i];
        const int current = player.Tasks[task.TaskType].CurrentValue;
        // A task type with no entry in the sprite table is still drawn, with a default SpriteRef
        // as its icon.
        const SpriteRef* sprite = taskSprites.Find(task.TaskType);
        taskPanels[i]->UpdateView(task.TaskDescriptionText, current, task.GoalValue,
                                  sprite ? *sprite : SpriteRef(), task.IsCarUpgrade);
        taskPanels[i]->GetObject().SetActive(true);
        allDone = allDone && current >= task.GoalValue;
    }

    // The chain.
    for (const engine::Ref<MissionPanel>& panel : missionPanels) {
        panel->SetStateView(false);
    }
    for (size_t m = 0; m < missionsData.size() && m < missionPanels.size(); ++m) {
        const MissionData& shown = *missionsData[m];
        // The saved progress list may be shorter than the chain; missions past its end are shown
        // with a default record instead of being read out of bounds.
        const MissionProgressData progress =
            m < player.Missions.size() ? player.Missions[m] : MissionProgressData{};
        const int index = static_cast<int>(m);
        const int goal = static_cast<int>(shown.Tasks.size());
        MissionPanel& panel = *missionPanels[m];
        // With the current index at 2, cards 0 and 1 get neither flag and take the done colour,
        // card 2 is the current one, and cards from 3 on are next.
        const bool isNext = currentMissionDataIdx < index;
        const bool isCurrent = index == currentMissionDataIdx;
        // The reward's text follows IsCarUpgradeReward, while its picture follows
        // MissionRewardType inside RewardSprite. The mission data has to set the two in agreement
        // for name and image to match.
        if (shown.IsCarUpgradeReward) {
            panel.UpdateView(upgradeDataByUpgradeType->At(shown.RewardCarUpgrade)->UpgradeName,
                             progress.CompletedCounter, goal, RewardSprite(shown), isNext, index, isCurrent,
                             progress.IsRewardTaken);
        } else {
            panel.UpdateView(shown.RewardValue, progress.CompletedCounter, goal, RewardSprite(shown), isNext,
                             index, isCurrent, progress.IsRewardTaken);
        }
        // SetStateView switches the parts of a card, not the card's own object, so that object is
        // turned on separately here.
        panel.GetObject().SetActive(true);
    }

    // Comes after the cards are filled, because the strip's layout is rebuilt inside from the
    // cards as they now stand.
    ScrollToCurrentMission();
    if (ActionButton* claim = getRewardButton.Get()) {
        claim->SetInteractable(allDone);
    }
}

// From the far end back to the current mission, the strip laid out first so its width is known.
void MissionScreen::ScrollToCurrentMission() {
    engine::ui::ScrollRect* scroll = scrollRect.Get();
    if (!scroll) {
        return;
    }
    // A scroll still running from an earlier redraw would keep writing the position and fight the
    // new one.
    _scrollTween.Kill();
    // The tween reads its start value from the scroll rect, so setting 1 here is what makes it
    // travel from the far end.
    scroll->SetHorizontalNormalizedPosition(1.0f);
    if (engine::ui::RectTransform* tasks = tasksContent.Get()) {
        tasks->SetAnchoredPosition({0.0f, 0.0f});
    }
    if (engine::ui::RectTransform* strip = content.Get()) {
        if (auto* row = strip->GetObject().GetComponent<engine::ui::HorizontalLayoutGroup>()) {
            row->Rebuild();
        }
    }
    // Index 3 of 10 items gives 0.3 - 0.05 = 0.25, a little before the item's own share of the
    // strip. The casts matter, as integer division would give 0 for each index below the item
    // count. An empty list scrolls to 0.
    const float goal =
        items.empty() ? 0.0f
                      : static_cast<float>(currentMissionDataIdx) / static_cast<float>(items.size()) - 0.05f;
    // The callbacks hold a Ref to the scroll rect and test it on each use, so they do not touch a
    // rect that has gone. With no tween manager for the scene, the strip jumps straight to the
    // goal.
    if (auto* tweens = engine::tween::SceneTweens(GetObject())) {
        engine::Ref<engine::ui::ScrollRect> target(scroll);
        _scrollTween =
            tweens
                ->To<float>([target] { return target ? target->HorizontalNormalizedPosition() : 0.0f; },
                            [target](float v) {
                                if (target) {
                                    target->SetHorizontalNormalizedPosition(v);
                                }
                            },
                            goal, kScrollSeconds)
                .SetUpdate(true)
                .SetLink(*scroll);
    } else {
        scroll->SetHorizontalNormalizedPosition(goal);
    }
}

/// Registers the authored types of this file with the reflection registry.
void RegisterMissionScreenTypes() {
    engine::RegisterComponent<MissionScreen>("MissionScreen")
        .Base<BaseScreen>()
        .Field("getRewardButton", &MissionScreen::getRewardButton)
        .Field("closePanelButton", &MissionScreen::closePanelButton)
        .Field("taskPanels", &MissionScreen::taskPanels)
        .Field("missionPanels", &MissionScreen::missionPanels)
        .Field("items", &MissionScreen::items)
        .Field("content", &MissionScreen::content)
        .Field("tasksContent", &MissionScreen::tasksContent)
        .Field("scrollRect", &MissionScreen::scrollRect)
        .Field("rewardSprites", &MissionScreen::rewardSprites);
}

}  // namespace game
