#pragma once
// The missions popup of the main menu: the chain of missions in a horizontal strip that scrolls to the
// current one, the current mission's tasks, and the button that claims its reward once every task is done.
// It closes with its close button or a tap on the dimmed background around it.

#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "game/core/SerializableDictionary.h"
#include "game/data/ContentRefs.h"
#include "game/data/MissionData.h"
#include "game/data/UpgradeData.h"
#include "game/ui/framework/BaseScreen.h"

namespace engine::ui {
class RectTransform;
class ScrollRect;
}  // namespace engine::ui

namespace game {

class ActionButton;
class MissionPanel;
class TaskPanel;

/// The mission screen. MissionScreenSystem hands it the chain, the upgrade table and the current mission.
class MissionScreen : public BaseScreen {
public:
    using UpgradeTable = SerializableDictionary<UpgradeType, engine::AssetRef<UpgradeData>>;

    engine::Ref<ActionButton> getRewardButton;
    engine::Ref<ActionButton> closePanelButton;
    std::vector<engine::Ref<TaskPanel>> taskPanels;
    /// One per mission of the chain.
    std::vector<engine::Ref<MissionPanel>> missionPanels;
    /// Only their number is used: the scroll goes to current index / number − 0.05.
    std::vector<engine::Ref<engine::ui::RectTransform>> items;
    /// The strip of mission panels (a row that fits its width) and the column of task panels.
    engine::Ref<engine::ui::RectTransform> content;
    engine::Ref<engine::ui::RectTransform> tasksContent;
    engine::Ref<engine::ui::ScrollRect> scrollRect;
    SerializableDictionary<MissionRewardType, SpriteRef> rewardSprites;

    /// Raised by getRewardButton.
    engine::Event<> GetRewardButtonClick;

    MissionScreen() = default;
    MissionScreen(const MissionScreen& other);
    ~MissionScreen() override;

    void ManualStart() override;

    /// Keeps the current mission and its index and refreshes the view.
    void InitMissionData(engine::AssetRef<MissionData> missionData, int missionIdx);
    /// Keeps the chain the mission panels show.
    void InitMissionsData(const std::vector<engine::AssetRef<MissionData>>& missionsData);
    /// Keeps the upgrade table that names and draws upgrade rewards.
    void InitCarUpgradeForMissionReward(const UpgradeTable& upgradeDataByUpgradeType);
    /// Fills the task and mission panels, scrolls to the current mission and enables the claim when every
    /// task of the current mission is done. Nothing without a current mission.
    void UpdateView();

    const engine::AssetRef<MissionData>& CurrentMissionData() const { return currentMissionData; }
    int CurrentMissionDataIdx() const { return currentMissionDataIdx; }
    /// The reward sprite of a mission: its upgrade's for a non-money reward, else the reward type's.
    SpriteRef RewardSprite(const MissionData& mission) const;

private:
    void OnCloseButtonClick();
    void OnGetRewardButtonClick();
    void ScrollToCurrentMission();

    engine::AssetRef<MissionData> currentMissionData;
    int currentMissionDataIdx = 0;
    std::vector<engine::AssetRef<MissionData>> missionsData;
    const UpgradeTable* upgradeDataByUpgradeType = nullptr;
    engine::tween::Tween _scrollTween;
};

}  // namespace game
