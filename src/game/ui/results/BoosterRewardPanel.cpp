/*
 * Fills one booster slot with an icon, a count and a name, and hides the slot when the count is
 * not positive.
 */
#include "game/ui/results/BoosterRewardPanel.h"

#include "engine/scene/Reflection.h"
#include "engine/ui/Ui.h"

namespace game {

BoosterRewardPanel::BoosterRewardPanel(const BoosterRewardPanel& other)
    : engine::SceneComponent(other),
      boosterNameText(other.boosterNameText),
      amountText(other.amountText),
      boosterImage(other.boosterImage) {}

void BoosterRewardPanel::Fill(const std::string& sprite, int count, const std::string& name) {
    boosterImage->SetSprite(sprite);
    amountText->SetText(std::to_string(count));
    boosterNameText->SetText(name);
    // LevelCompleteScreen reads this flag back when it centers the shown panels, so a count of 0
    // or below also drops the panel from the row.
    GetObject().SetActive(count > 0);
}

/// Registers the authored types of this file with the reflection registry.
void RegisterBoosterRewardPanelTypes() {
    engine::RegisterComponent<BoosterRewardPanel>("BoosterRewardPanel")
        .Field("boosterNameText", &BoosterRewardPanel::boosterNameText)
        .Field("amountText", &BoosterRewardPanel::amountText)
        .Field("boosterImage", &BoosterRewardPanel::boosterImage);
}

}  // namespace game
