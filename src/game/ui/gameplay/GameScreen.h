#pragma once
// The overlay during a level: money, the level timer as text and bar, one panel per item kind the level asks
// for, the four booster buttons and the pause button.

#include <glm/vec3.hpp>

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "game/ui/framework/BaseScreen.h"
#include "game/ui/framework/MovablePanel.h"

namespace engine::ui {
class Image;
class Label;
class RectTransform;
}  // namespace engine::ui

namespace game {

class ActionButton;
class BoosterButton;
class BoosterData;
class ItemData;
class ItemPanel;
struct ItemAmount;

/// The in-level screen.
class GameScreen : public BaseScreen {
public:
    engine::Ref<engine::ui::Label> moneyText;
    engine::Ref<engine::ui::Label> timerText;
    engine::Ref<engine::ui::Image> timerProgressBarImage;
    /// One panel per item kind of the level, in the level's order; the rest stay hidden.
    std::vector<engine::Ref<ItemPanel>> itemPanels;
    engine::Ref<ActionButton> pauseButton;
    /// One button per booster, in the order of the booster list.
    std::vector<engine::Ref<BoosterButton>> boosterButtons;
    // Laid out on the screen; the game does not write them.
    engine::Ref<engine::ui::Label> levelText;
    engine::Ref<engine::ui::RectTransform> carImage;
    engine::Ref<engine::ui::RectTransform> levelProgressBarTransform;
    engine::Ref<engine::ui::Image> levelProgressMoveBarFill;
    MovablePanel levelPanel;

    engine::Event<> PauseButtonClick;
    engine::Event<BoosterData&> UseBooster;
    engine::Event<BoosterData&> Reloaded;

    GameScreen() = default;
    /// The copy starts without a level's panels and subscriptions.
    GameScreen(const GameScreen& other);
    ~GameScreen() override;

    void ManualStart() override;

    /// Counts the money label up (or down) from the number it shows to `amount`.
    void UpdateMoneyText(double amount);
    /// The remaining level time as text (empty for none).
    void UpdateTimerText(const std::string& text);
    /// The share of the level time that is left.
    void UpdateLevelProgressBar(float value);
    /// One panel per needed item kind, in order; the other panels are hidden.
    void InitLevelObjects(const std::vector<ItemAmount>& neededItems);
    /// An item of this level reached its panel: the amount still needed, and the panel's burst.
    void ObjectFound(ItemData& data, int amount);
    /// Where the item's panel icon is, in UI world space: the target of the flying icon.
    glm::vec3 GetItemPanelImageWorldPosition(ItemData& data) const;
    /// Every booster button shows the booster of the same index and reports to this screen.
    void InitBoosterButtons(const std::vector<engine::AssetRef<BoosterData>>& boosters);
    /// Every booster button refreshes its stock and cover.
    void UpdateBoosters();

    /// The panel showing the item in this level, or null.
    ItemPanel* PanelOf(const ItemData& data) const;

private:
    void OnPauseButtonClick();

    std::unordered_map<const ItemData*, ItemPanel*> _itemPanelByData;
    // Per booster button, the screen's subscriptions to its use and reloaded events.
    std::vector<std::pair<engine::EventHandle, engine::EventHandle>> _boosterHandles;
    engine::tween::Tween _moneyCountUp;
};

}  // namespace game
