#pragma once
// One task of the current mission on the mission screen: what to do, how far the player has got (a bar and
// "current/goal", or a check mark once done) and the task kind's icon.

#include <string>

#include "engine/scene/Object.h"
#include "engine/scene/SceneComponent.h"
#include "engine/scene/SceneObject.h"

namespace engine::ui {
class Image;
class Label;
}  // namespace engine::ui

namespace game {

/// A task row of MissionScreen.
class TaskPanel : public engine::SceneComponent {
public:
    engine::Ref<engine::ui::Label> taskDescriptionText;
    engine::Ref<engine::ui::Label> currentAndGoalValueText;
    engine::Ref<engine::SceneObject> checkImageGo;
    engine::Ref<engine::ui::Image> progressBarFillImage;
    engine::Ref<engine::ui::Image> taskIcon;

    TaskPanel() = default;
    TaskPanel(const TaskPanel& other);
    ~TaskPanel() override = default;

    /// Shows a task: "{current}/{goal}" (both one higher for an upgrade task) while not done, the check
    /// mark once current reaches goal, the bar at current / goal and the icon.
    void UpdateView(const std::string& description, int current, int goal, const std::string& taskSprite,
                    bool isCarUpgrade);
};

}  // namespace game
