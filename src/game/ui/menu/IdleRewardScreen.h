#pragma once
// The idle reward popup of the main menu. Its info view shows the idle timer, what it pays now and the pay
// rate, with the collect button; its upgrade view shows the current and the next idle level side by side
// with the upgrade button and its price. The close button and the dimmed background around it hide it
// (DisableScreenByBackgroundClick in its template).

#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "game/data/IdleRewardsData.h"
#include "game/ui/framework/BaseScreen.h"

namespace engine::ui {
class Label;
}

namespace game {

class ActionButton;
class IdleRewardUpgradePanel;

/// The idle reward screen. Its system fills it with InitData when it opens; the idle counter calls
/// UpdateTimer once a second.
class IdleRewardScreen : public BaseScreen {
public:
    engine::Ref<ActionButton> collectButton;
    engine::Ref<ActionButton> openUpgradesButton;
    engine::Ref<ActionButton> upgradeButton;
    engine::Ref<ActionButton> hideUpgradesButton;
    engine::Ref<engine::ui::Label> upgradePriceText;
    engine::Ref<engine::ui::Label> timeText;
    engine::Ref<engine::ui::Label> lootInTimeText;
    engine::Ref<engine::ui::Label> lootedText;
    engine::Ref<engine::SceneObject> upgradePanel;
    engine::Ref<engine::SceneObject> infoPanel;
    engine::Ref<IdleRewardUpgradePanel> currentUpgradePanel;
    engine::Ref<IdleRewardUpgradePanel> nextUpgradePanel;

    engine::Event<> OpenUpgradesButton;
    engine::Event<> CollectButton;
    engine::Event<> HideUpgradesButton;
    engine::Event<> UpgradeButton;

    IdleRewardScreen() = default;
    IdleRewardScreen(const IdleRewardScreen& other);
    ~IdleRewardScreen() override = default;

    void ManualStart() override;

    /// Stores the table and the idle level, then UpdateInfo.
    void InitData(const IdleRewardsData& idleRewardsData, int idleRewardLevel);
    /// The price, the pay rate and the two level panels; the info view shows unless the upgrade view does.
    /// Does nothing before InitData.
    void UpdateInfo();
    /// While the screen is open: the timer, what it pays and the two buttons.
    void UpdateTimer(int seconds);
    /// Upgrade enabled while the money reaches the price; collect enabled while the stored seconds pay.
    void UpdateButtons();
    void SetInfoShowState(bool state);
    void SetUpgradesShowState(bool state);

    const IdleRewardsData* Rewards() const { return _idleRewardsData; }
    int Level() const { return _idleRewardLevel; }
    /// The seconds the screen last showed.
    int Seconds() const { return _seconds; }

private:
    const IdleRewardsData* _idleRewardsData = nullptr;
    int _idleRewardLevel = 0;
    int _seconds = 0;
};

}  // namespace game
