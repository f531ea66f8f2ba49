/*
 * Boots the game offscreen and judges the drawn menu by single pixels, not by comparing with a
 * stored picture. Each test lets frames run, takes a Shot, finds an element's rectangle by its
 * path with RectOf and reads one pixel inside it with At. The colour helpers then decide with wide
 * margins. The popup tests need two shots, the plain menu first and the open popup second, because
 * dimming is measured against the same spot before.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/core/Image.h"
#include "game/data/PlayerData.h"
#include "game/flow/OffscreenGameFixture.h"
#include "game/ui/framework/GameUI.h"
#include "game/ui/menu/IdleRewardScreen.h"
#include "game/ui/menu/MainMenuScreen.h"
#include "game/ui/menu/MissionScreen.h"

namespace game {
namespace {

// The main menu as a player first sees it, drawn offscreen at the phone size (540 × 960) over the island.
class MenuShots : public OffscreenGameFixture {
protected:
    // The u8 channels are promoted to int, so adding 40 cannot wrap around. (60, 180, 70) passes
    // because 180 exceeds both 100 and 110; white fails because 255 is not above 295.
    static bool Green(glm::u8vec4 p) { return p.y > p.x + 40 && p.y > p.z + 40; }
    // The low limit on z is what keeps white and cream out, since both pass the limits on x and y.
    static bool Gold(glm::u8vec4 p) { return p.x > 200 && p.y > 140 && p.z < 90; }
    // The y channel is not looked at, so a cyan such as (40, 200, 220) counts as blue too.
    static bool Blue(glm::u8vec4 p) { return p.z > p.x + 60; }
};

TEST_F(MenuShots, MenuShowsMoneyLevelRoundButtonsAndABigGreenPlay) {
    Frames(30);
    engine::Image image = Shot("menu");
    ASSERT_EQ(image.Width, 540);
    ASSERT_EQ(image.Height, 960);
    EXPECT_GT(Variety(image), 60u);

    // Points inside the elements as the UI lays them out.
    const std::string menu = "GameUI/MainMenuScreen/";
    glm::u8vec4 play = At(image, RectOf(menu + "PlayButton"), {0.1f, 0.3f});
    EXPECT_TRUE(Green(play)) << "play button " << Rgb(play);
    glm::u8vec4 pill = At(image, RectOf(menu + "MoneyPill"), {0.9f, 0.3f});
    EXPECT_LT(Brightness(pill), 260) << "money pill " << Rgb(pill);
    // Only 20 above red, where Blue asks for 60: a dark navy such as (20, 30, 60) passes here and
    // would fail Blue.
    EXPECT_GT(pill.z, pill.x + 20) << "money pill " << Rgb(pill);
    glm::u8vec4 coin = At(image, RectOf(menu + "MoneyPill/Coin"), {0.25f, 0.45f});
    EXPECT_TRUE(Gold(coin)) << "coin " << Rgb(coin);
    // The sample is the middle of the text, so it has to hit a stroke of the digit; a figure
    // hollow in the middle would show the background.
    glm::u8vec4 level = At(image, RectOf(menu + "LevelGroup/LevelNumber"), {0.5f, 0.5f});
    EXPECT_TRUE(Gold(level)) << "level number " << Rgb(level);
    glm::u8vec4 missions = At(image, RectOf(menu + "MainMenuButtons/MissionsButton"), {0.25f, 0.3f});
    EXPECT_TRUE(Blue(missions)) << "missions button " << Rgb(missions);
    glm::u8vec4 gear = At(image, RectOf(menu + "SettingsButton"), {0.5f, 0.8f});
    EXPECT_GT(Brightness(gear), 600) << "settings gear " << Rgb(gear);
}

// Each round button's popup: a cream panel in the middle above a dimmed menu.
struct PopupCase {
    // Used in the screenshot's name and as the gtest parameter name, so it must be unique and made
    // of letters, digits and underscores.
    const char* Name;
    // A function and not a screen pointer, because the parameters are built before any test has a
    // GameUI to point into.
    BaseScreen* (*Of)(GameUI&);
};

class MenuPopupShots : public MenuShots, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(MenuPopupShots, ShowsACreamPanelOverTheDimmedMenu) {
    Frames(30);
    // Has to be taken before the popup opens; it is the reference for the dimming check below.
    engine::Image menu = Shot("menu_before_popup");
    GetParam().Of(*ui)->SetShowState(true);
    Frames(30);
    engine::Image image = Shot(std::string("menu_") + GetParam().Name);
    ASSERT_EQ(image.Width, 540);

    BaseScreen& popup = *GetParam().Of(*ui);
    // Found below the popup's own object, so a case needs no element path.
    const engine::Rect panelRect = RectOf(popup.GetObject().GetTransform().Find("Panel")->GetObject());
    glm::u8vec4 panel = At(image, panelRect, {0.1f, 0.3f});
    EXPECT_GT(Brightness(panel), 660) << "panel " << Rgb(panel);
    // Outside the panel the menu is still there, much darker: the play button and the settings gear.
    for (const char* path : {"GameUI/MainMenuScreen/PlayButton", "GameUI/MainMenuScreen/SettingsButton"}) {
        const engine::Rect r = RectOf(path);
        // The rectangles overlap only if their ranges cross on both axes; touching edges do not
        // count. A button at Y 700 below a panel from 200 to 700 gives 700 < 700, which is false.
        // Under the panel the sample would read cream and say nothing about dimming, so the test
        // stops here.
        ASSERT_FALSE(r.Y < panelRect.Y + panelRect.Height && panelRect.Y < r.Y + r.Height &&
                     r.X < panelRect.X + panelRect.Width && panelRect.X < r.X + r.Width)
            << path << " lies under the panel";
        glm::u8vec4 now = At(image, r, {0.1f, 0.3f});
        glm::u8vec4 before = At(menu, r, {0.1f, 0.3f});
        // Compared with the same pixel before the popup, so it holds for dark and bright elements
        // alike: a spot of 600 has to fall below 400.
        EXPECT_LT(Brightness(now), Brightness(before) * 2 / 3)
            << path << ": " << Rgb(now) << " over " << Rgb(before);
    }
}

// The missions popup after a first completed level: a cream panel over the dimmed menu, the strip of cards
// clipped to its dark frame (the fourth card's coin lies past it and is not drawn), and a green claim.
TEST_F(MenuShots, MissionsShowTheClippedStripOfCardsAndAGreenClaim) {
    Frames(30);
    engine::Image menu = Shot("menu_before_missions");
    // Progress is written straight into the player's data before the screen opens, so it opens
    // with a mission ready to claim.
    ui->MissionScreen->Data->PlayerData->Tasks[TaskType::CompleteLevel].CurrentValue = 1;
    ui->MissionScreen->SetShowState(true);
    Frames(30);
    engine::Image image = Shot("menu_missions");
    const std::string screen = "GameUI/MissionScreen/";
    glm::u8vec4 panel = At(image, RectOf(screen + "Panel/TasksArea"), {0.5f, 0.9f});
    EXPECT_GT(Brightness(panel), 660) << "panel " << Rgb(panel);
    glm::u8vec4 frame = At(image, RectOf(screen + "Panel/Strip"), {0.5f, 0.03f});
    EXPECT_LT(Brightness(frame), 300) << "strip frame " << Rgb(frame);
    glm::u8vec4 claim = At(image, RectOf(screen + "Panel/ClaimButton"), {0.1f, 0.3f});
    EXPECT_TRUE(Green(claim)) << "claim " << Rgb(claim);
    glm::u8vec4 firstCoin =
        At(image, RectOf(screen + "Panel/Strip/Content/Mission1/RewardIcon"), {0.25f, 0.45f});
    EXPECT_TRUE(Gold(firstCoin)) << "first coin " << Rgb(firstCoin);
    const engine::Rect strip = RectOf(screen + "Panel/Strip");
    const engine::Rect hidden = RectOf(screen + "Panel/Strip/Content/Mission4/RewardIcon");
    // Without this the check below could pass for the wrong reason. With a strip ending at 500, a
    // coin at 480 that is 60 wide has its middle at 510, past the edge.
    ASSERT_GT(hidden.X + hidden.Width * 0.5f, strip.X + strip.Width) << "the fourth coin starts out of view";
    glm::u8vec4 clipped = At(image, hidden, {0.5f, 0.5f});
    EXPECT_FALSE(Gold(clipped)) << "clipped coin " << Rgb(clipped);
    glm::u8vec4 pill = At(image, RectOf("GameUI/MainMenuScreen/MoneyPill"), {0.9f, 0.3f});
    glm::u8vec4 before = At(menu, RectOf("GameUI/MainMenuScreen/MoneyPill"), {0.9f, 0.3f});
    EXPECT_LT(Brightness(pill), Brightness(before) * 2 / 3) << "the menu is dimmed";
}

// Another popup is covered by adding a PopupCase with its name and a lambda without captures,
// which converts to the function pointer.
INSTANTIATE_TEST_SUITE_P(RoundButtons, MenuPopupShots,
                         ::testing::Values(PopupCase{
                             "idle_reward",
                             [](GameUI& ui) -> BaseScreen* { return ui.IdleRewardScreen.Get(); }}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace game
