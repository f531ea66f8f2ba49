#pragma once
// One upgrade in a list of purchasable upgrades: its picture and name, the next level, the stat now and
// after the next level, the price, and covers while it is locked by a mission or cannot be bought. The panel
// raises BuyUpgrade; the screen that hosts it does the buying.

#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneComponent.h"
#include "engine/scene/SceneObject.h"

namespace engine::ui {
class Image;
class Label;
class RectTransform;
}  // namespace engine::ui

namespace game {

class ActionButton;
class UpgradeData;

/// The view of one upgrade.
class UpgradePanel : public engine::SceneComponent {
public:
    engine::Ref<engine::ui::Image> panelImage;
    engine::Ref<engine::ui::Image> upgradeImage;
    engine::Ref<engine::ui::Image> upgradeImage2;
    engine::Ref<engine::ui::Label> nameText;
    engine::Ref<engine::ui::Label> nameText2;
    engine::Ref<engine::ui::Label> levelText;
    engine::Ref<engine::ui::Label> statText;
    engine::Ref<engine::ui::Label> priceText;
    engine::Ref<ActionButton> buyButton;
    engine::Ref<engine::SceneObject> coverGo;
    engine::Ref<engine::SceneObject> openedByMissionGo;
    engine::Ref<engine::ui::Label> openedByMissionText;
    engine::Ref<engine::ui::RectTransform> rectT;

    /// Raised by the buy button with the upgrade shown.
    engine::Event<UpgradeData&> BuyUpgrade;

    UpgradePanel() = default;
    UpgradePanel(const UpgradePanel& other);
    ~UpgradePanel() override = default;

    engine::ui::RectTransform* RectT() const { return rectT.Get(); }

    /// Shows an upgrade (which the panel keeps) and wires the buy button.
    void UpdateInfoByData(UpgradeData& upgradeData);
    /// Raises BuyUpgrade with the upgrade shown, if anybody listens.
    void BuyUpgradeClick();

    void OnDisable() override;

    /// "Level {next}" for the player's current level.
    static std::string LevelText(const UpgradeData& upgrade);
    /// The stat now and after the next level: a percentage, two decimals for energy, a whole number, or the
    /// skill's working time in seconds.
    static std::string StatText(const UpgradeData& upgrade);
    /// The price in the short number format, with the coin.
    static std::string PriceText(const UpgradeData& upgrade);
    /// "Complete Mission {n} to unlock" for the mission that opens the upgrade.
    static std::string OpenedByMissionText(const UpgradeData& upgrade);

private:
    void RegisterClick();
    void RemoveClick();

    UpgradeData* _upgradeData = nullptr;
    bool _isAlreadyBought = false;
    engine::EventHandle _clickHandle = 0;
};

}  // namespace game
