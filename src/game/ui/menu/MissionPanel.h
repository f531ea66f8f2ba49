#pragma once
// One mission of the chain in the mission screen's strip: its number, its reward, how many of its tasks are
// done (a bar in the done, current or later colour) and a check mark once its reward is taken.

#include <string>

#include "engine/core/Color.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneComponent.h"
#include "engine/scene/SceneObject.h"

namespace engine::ui {
class Image;
class Label;
}  // namespace engine::ui

namespace game {

/// A mission card of MissionScreen.
class MissionPanel : public engine::SceneComponent {
public:
    engine::Ref<engine::ui::Label> rewardText;
    engine::Ref<engine::ui::Label> missionText;
    engine::Ref<engine::SceneObject> checkImageGo;
    engine::Ref<engine::ui::Image> rewardImage;
    engine::Ref<engine::ui::Image> progressBarFillImage;
    /// The card's body.
    engine::Ref<engine::SceneObject> view;
    engine::Color currentMissionColor{1, 1, 1, 1};
    engine::Color disabledMissionColor{1, 1, 1, 1};
    engine::Color doneMissionColor{1, 1, 1, 1};

    MissionPanel() = default;
    MissionPanel(const MissionPanel& other);
    ~MissionPanel() override = default;

    /// Shows a mission paying an amount ("{0:0}").
    void UpdateView(double reward, int current, int goal, const std::string& rewardSprite, bool isNextMission,
                    int missionNum, bool isCurrentMission, bool isRewardTaken);
    /// Shows a mission paying what the text names (an upgrade).
    void UpdateView(const std::string& reward, int current, int goal, const std::string& rewardSprite,
                    bool isNextMission, int missionNum, bool isCurrentMission, bool isRewardTaken);
    /// Switches the reward image and text, the check mark, the mission text and the body on or off together.
    void SetStateView(bool state);

    /// The bar's colour: done, replaced by disabled for a later mission, then by current for the current one.
    engine::Color FillColor(bool isNextMission, bool isCurrentMission) const;
};

}  // namespace game
