/*
 * Feeds shipped upgrades to an UpgradePanel and reads back its texts, its cover, its mission lock
 * and its buy event. The fixture builds the panel by hand in the booted game's scene and wires up
 * each widget before a test uses it. Tests then set level, money or mission index in PlayerData
 * and call UpdateInfoByData, which takes the new values over into the widgets. A click on the
 * button only raises BuyUpgrade; paying is left to whoever listens.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Ui.h"
#include "game/data/PlayerData.h"
#include "game/data/StaticData.h"
#include "game/flow/GameBootFixture.h"
#include "game/ui/framework/ActionButton.h"
#include "game/ui/menu/UpgradePanel.h"

namespace game {
namespace {

// An upgrade panel made in code over the shipped upgrades (Fast Hands costs 300 at level 0, 10 levels).
class UpgradePanelTest : public GameBootFixture {
protected:
    void SetUp() override {
        GameBootFixture::SetUp();
        Frames(1);
        engine::Scene& scene = engine->GetScene();
        engine::SceneObject& root = scene.CreateObject("UpgradePanel");
        panel = &root.AddComponent<UpgradePanel>();
        auto label = [&](const char* name) {
            return &scene.CreateObject(name, &root).AddComponent<engine::ui::Label>();
        };
        auto image = [&](const char* name) {
            return &scene.CreateObject(name, &root).AddComponent<engine::ui::Image>();
        };
        panel->upgradeImage = image("Image");
        panel->upgradeImage2 = image("Image2");
        panel->nameText = label("Name");
        panel->nameText2 = label("Name2");
        panel->levelText = label("Level");
        panel->statText = label("Stat");
        panel->priceText = label("Price");
        panel->openedByMissionText = label("Lock/Text");
        panel->coverGo = &scene.CreateObject("Cover", &root);
        panel->openedByMissionGo = &scene.CreateObject("Lock", &root);
        // The image and the engine's button go on the object first, then the ActionButton, the
        // component the panel is given and the last test clicks.
        engine::SceneObject& buy = scene.CreateObject("Buy", &root);
        buy.AddComponent<engine::ui::Image>();
        buy.AddComponent<engine::ui::Button>();
        panel->buyButton = &buy.AddComponent<ActionButton>();
    }
    // Hands out the shared static entry itself, not a copy, so a change made through it would show
    // in later lookups too.
    UpgradeData& Upgrade(UpgradeType type) {
        return *Data().StaticData->AllUpgradeDataByUpgradeType.At(type);
    }
    PlayerData& Player() { return *Data().PlayerData; }

    UpgradePanel* panel = nullptr;
};

TEST_F(UpgradePanelTest, TheCoverLiftsAtExactlyThePriceAndStaysAtTheTopLevel) {
    struct Case {
        int Level;
        double Money;
        bool Covered;
    };
    // The pairs sit on both sides of each limit: 299 is one coin short of the price of 300, and
    // exactly 300 is enough. At level 10 there is nothing left to buy, so even 1e9 coins leave the
    // cover on.
    const Case cases[] = {{0, 299, true}, {0, 300, false}, {0, 5000, false}, {10, 1e9, true}};
    UpgradeData& speed = Upgrade(UpgradeType::Speed);
    for (const Case& c : cases) {
        Player().UpgradesLevel.Set(UpgradeType::Speed, c.Level);
        Player().Currency = c.Money;
        panel->UpdateInfoByData(speed);
        EXPECT_EQ(panel->coverGo->ActiveSelf(), c.Covered) << c.Level << " " << c.Money;
    }
}

TEST_F(UpgradePanelTest, ShowsTheNextLevelTheStatStepAndThePrice) {
    Player().UpgradesLevel.Set(UpgradeType::Speed, 0);
    panel->UpdateInfoByData(Upgrade(UpgradeType::Speed));
    EXPECT_EQ(panel->nameText->GetText(), "Fast Hands");
    EXPECT_EQ(panel->nameText2->GetText(), "Fast Hands");
    EXPECT_EQ(panel->upgradeImage->Sprite, "sprites/upgrades/speed");
    EXPECT_EQ(panel->levelText->GetText(), "Level 1");
    EXPECT_EQ(panel->priceText->GetText(), "300 <sprite=0>");
    EXPECT_EQ(panel->statText->GetText(), "0% -> <color=#3AC400>5%</color>");
    // The same panel is filled again without a reset, so the energy figures must replace the
    // percentages of the first upgrade.
    panel->UpdateInfoByData(Upgrade(UpgradeType::Energy));
    EXPECT_EQ(panel->statText->GetText(), "0.00 -> <color=#3AC400>0.25</color>")
        << "energy shows two decimals";
}

TEST_F(UpgradePanelTest, AMissionLockNamesTheMissionAfterItsIndex) {
    UpgradeData& keenEye = Upgrade(UpgradeType::DetectRange);  // opened by mission index 2
    // These two checks pin the shipped data the loop relies on; if the content changes, the test
    // stops here rather than at a puzzling text.
    ASSERT_TRUE(keenEye.IsOpenByMission);
    ASSERT_EQ(keenEye.OpenMissionNum, 2);
    for (int missionIdx : {0, 1, 2, 3}) {
        Player().MissionIdx = missionIdx;
        panel->UpdateInfoByData(keenEye);
        // The text counts missions from one, so index 2 reads as Mission 3. It is written whether
        // or not the lock is showing.
        EXPECT_EQ(panel->openedByMissionText->GetText(), "Complete Mission 3 to unlock");
        EXPECT_EQ(panel->openedByMissionGo->ActiveSelf(), missionIdx < 2) << missionIdx;
    }
}

// Showing a second upgrade must replace the first as the one for sale and must not hook up the
// button again. One click after two updates therefore gives a list with Energy alone; a handler
// added at each update would give two entries.
TEST_F(UpgradePanelTest, TheBuyButtonRaisesBuyUpgradeOnceHoweverOftenItIsShown) {
    std::vector<UpgradeType> bought;
    panel->BuyUpgrade.Add([&](UpgradeData& u) { bought.push_back(u.UpgradeType); });
    panel->UpdateInfoByData(Upgrade(UpgradeType::Speed));
    panel->UpdateInfoByData(Upgrade(UpgradeType::Energy));
    const int money = static_cast<int>(Player().Currency);
    panel->buyButton->SimulateClick();
    EXPECT_EQ(bought, std::vector<UpgradeType>{UpgradeType::Energy});
    EXPECT_EQ(static_cast<int>(Player().Currency), money) << "the panel never buys";
    // Disabled, the panel lets go of the button.
    panel->SetEnabled(false);
    panel->buyButton->SimulateClick();
    // The list still holds the one entry from the first click, so the second click raised nothing.
    EXPECT_EQ(bought.size(), 1u);
}

}  // namespace
}  // namespace game
