/*
 * Opens the idle reward popup with chosen player data, renders it to an image and judges the
 * picture by colour at points given as fractions of a widget's rectangle. Open writes the data and
 * clicks the menu's button, Shot takes the picture, and the colour tests decide whether the
 * expected part is there. Single samples serve flat areas such as panels and buttons, while
 * CountIn serves text, whose strokes a single point could miss.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Image.h"
#include "game/data/PlayerData.h"
#include "game/flow/OffscreenGameFixture.h"
#include "game/ui/framework/ActionButton.h"
#include "game/ui/framework/GameUI.h"
#include "game/ui/menu/IdleRewardScreen.h"
#include "game/ui/menu/MainMenuScreen.h"

namespace game {
namespace {

// The idle reward popup as a player opens it from the menu, drawn offscreen at the phone size.
class IdleRewardShots : public OffscreenGameFixture {
protected:
    // Compares channels with a margin instead of a fixed colour: (60, 180, 70) passes because 180
    // is above both 100 and 110. The sums are done in int, so a channel near 255 does not wrap
    // round.
    static bool Green(glm::u8vec4 p) { return p.y > p.x + 40 && p.y > p.z + 40; }
    static bool Gold(glm::u8vec4 p) { return p.x > 200 && p.y > 140 && p.z < 90; }
    static bool DarkBlue(glm::u8vec4 p) { return p.z > p.x + 20 && Brightness(p) < 330; }
    static const std::string kPanel;

    // The data is written before the click so that the popup opens on it, and the 40 frames give
    // the opening time to finish before a picture is taken.
    void Open(int seconds, double currency) {
        PlayerData& player = *Data().PlayerData;
        player.IdleRewardLevel = 1;
        player.IdleRewardSeconds = seconds;
        player.Currency = currency;
        ui->MainMenuScreen->idleRewardButton->SimulateClick();
        Frames(40);
    }
    // How many pixels of the rect pass the test, sampled on a grid.
    template <class Test>
    int CountIn(const engine::Image& image, const engine::Rect& r, Test test) {
        int n = 0;
        // Ten rows of twenty columns, so the result is out of 200 samples whatever the size of the
        // rect. Both loops start half a step in, which keeps the samples off the edges.
        for (float y = 0.05f; y < 1; y += 0.1f) {
            for (float x = 0.025f; x < 1; x += 0.05f) {
                n += test(At(image, r, {x, y}));
            }
        }
        return n;
    }
};

const std::string IdleRewardShots::kPanel = "GameUI/IdleRewardScreen/Panel/";

TEST_F(IdleRewardShots, InfoViewShowsTheTimerTheLootAndAGreenCollect) {
    Frames(30);
    Open(90, 0);
    engine::Image image = Shot("idle_reward_info");
    ASSERT_EQ(image.Width, 540);
    EXPECT_GT(Brightness(At(image, RectOf(kPanel), {0.05f, 0.5f})), 660) << "the cream panel";
    EXPECT_TRUE(DarkBlue(At(image, RectOf(kPanel + "InfoPanel/TimerBox"), {0.9f, 0.15f})));
    EXPECT_GT(CountIn(image, RectOf(kPanel + "InfoPanel/LootedText"), Gold), 10) << "the gold looted text";
    glm::u8vec4 collect = At(image, RectOf(kPanel + "InfoPanel/CollectButton"), {0.08f, 0.3f});
    EXPECT_TRUE(Green(collect)) << "collect " << Rgb(collect);
    EXPECT_GT(CountIn(image, RectOf(kPanel + "InfoPanel/CollectButton/Text"),
                      [](glm::u8vec4 p) { return Brightness(p) > 720; }),
              4)
        << "the white label on the button";

    // Nothing to collect: the button is greyed, plainly less green than when it can be tapped.
    ui->IdleRewardScreen->SetShowState(false);
    // Gives the popup time to close before Open clicks the menu's button again.
    Frames(40);
    Open(0, 0);
    engine::Image empty = Shot("idle_reward_info_empty");
    glm::u8vec4 disabled = At(empty, RectOf(kPanel + "InfoPanel/CollectButton"), {0.08f, 0.3f});
    // Greenness here is green minus the larger of the other two channels. If the enabled button is
    // (60, 180, 70), its greenness is 110 and the disabled one has to stay below 55.
    EXPECT_LT(disabled.y - std::max(disabled.x, disabled.z), (collect.y - std::max(collect.x, collect.z)) / 2)
        << "disabled " << Rgb(disabled) << " enabled " << Rgb(collect);
}

TEST_F(IdleRewardShots, UpgradeViewShowsTwoLevelPanelsAndTheUpgradeButton) {
    Frames(30);
    // No seconds have built up but there is money, so the upgrade button is expected green even
    // with nothing to collect.
    Open(0, 1000);
    ui->IdleRewardScreen->openUpgradesButton->SimulateClick();
    Frames(5);
    engine::Image image = Shot("idle_reward_upgrade");
    for (const char* level : {"UpgradePanel/CurrentLevel", "UpgradePanel/NextLevel"}) {
        const engine::Rect r = RectOf(kPanel + level);
        EXPECT_TRUE(DarkBlue(At(image, r, {0.1f, 0.95f}))) << level;
        EXPECT_GT(CountIn(image, RectOf(kPanel + level + "/Rate/Value"), Gold), 5) << level << " rate";
    }
    EXPECT_LT(RectOf(kPanel + "UpgradePanel/CurrentLevel").X, RectOf(kPanel + "UpgradePanel/NextLevel").X);
    glm::u8vec4 upgrade = At(image, RectOf(kPanel + "UpgradePanel/UpgradeButton"), {0.08f, 0.3f});
    EXPECT_TRUE(Green(upgrade)) << "upgrade " << Rgb(upgrade);
    // The info view is gone from the picture: its gift would sit above the level panels.
    EXPECT_FALSE(ui->IdleRewardScreen->infoPanel->ActiveSelf());
}

}  // namespace
}  // namespace game
