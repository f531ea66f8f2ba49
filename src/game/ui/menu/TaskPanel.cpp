/*
 * Draws one task row from values passed in by MissionScreen and keeps nothing of them. The same
 * current and goal drive the text, the bar and the check mark, but only the text is shifted for
 * upgrade tasks.
 */
#include "game/ui/menu/TaskPanel.h"

#include <fmt/format.h>

#include "engine/scene/Reflection.h"
#include "engine/ui/Ui.h"

namespace game {

TaskPanel::TaskPanel(const TaskPanel& other)
    : engine::SceneComponent(other),
      taskDescriptionText(other.taskDescriptionText),
      currentAndGoalValueText(other.currentAndGoalValueText),
      checkImageGo(other.checkImageGo),
      progressBarFillImage(other.progressBarFillImage),
      taskIcon(other.taskIcon) {}

void TaskPanel::UpdateView(const std::string& description, int current, int goal,
                           const std::string& taskSprite, bool isCarUpgrade) {
    // For an upgrade task, current 1 and goal 3 read "2/4", while the bar is filled to 1/3.
    // Shifting the bar as well would show a half-full bar at 0 of 1, before any progress.
    const int shift = isCarUpgrade ? 1 : 0;
    const bool done = current >= goal;
    taskDescriptionText->SetText(description);
    currentAndGoalValueText->SetText(fmt::format("{}/{}", current + shift, goal + shift));
    checkImageGo->SetActive(done);
    // The counter and the check mark take turns: reaching or passing the goal hides the text, so a
    // value such as "7/5" is never seen.
    currentAndGoalValueText->GetObject().SetActive(!done);
    progressBarFillImage->SetFillAmount(static_cast<float>(current) / static_cast<float>(goal));
    taskIcon->SetSprite(taskSprite);
}

/// Registers the authored types of this file with the reflection registry.
void RegisterTaskPanelTypes() {
    // UpdateView uses all five references without a null check, so each must be assigned on an
    // authored row.
    engine::RegisterComponent<TaskPanel>("TaskPanel")
        .Field("taskDescriptionText", &TaskPanel::taskDescriptionText)
        .Field("currentAndGoalValueText", &TaskPanel::currentAndGoalValueText)
        .Field("checkImageGo", &TaskPanel::checkImageGo)
        .Field("progressBarFillImage", &TaskPanel::progressBarFillImage)
        .Field("taskIcon", &TaskPanel::taskIcon);
}

}  // namespace game
