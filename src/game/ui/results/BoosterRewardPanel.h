#pragma once
// One booster of a completed level's reward on the completion screen: its icon, its name and how many.

#include <string>

#include "engine/scene/Object.h"
#include "engine/scene/SceneComponent.h"

namespace engine::ui {
class Image;
class Label;
}  // namespace engine::ui

namespace game {

/// A reward slot of LevelCompleteScreen; shown only while it holds at least one booster.
class BoosterRewardPanel : public engine::SceneComponent {
public:
    engine::Ref<engine::ui::Label> boosterNameText;
    engine::Ref<engine::ui::Label> amountText;
    engine::Ref<engine::ui::Image> boosterImage;

    BoosterRewardPanel() = default;
    BoosterRewardPanel(const BoosterRewardPanel& other);
    ~BoosterRewardPanel() override = default;

    /// The booster's sprite and name and the count ("{0}"); the panel's object is active exactly when the
    /// count is above 0.
    void Fill(const std::string& sprite, int count, const std::string& name);
};

}  // namespace game
