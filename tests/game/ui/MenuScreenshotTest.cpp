#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/core/Image.h"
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
    static std::string Rgb(glm::u8vec4 p) {
        return std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z);
    }
    static bool Green(glm::u8vec4 p) { return p.y > p.x + 40 && p.y > p.z + 40; }
    static bool Gold(glm::u8vec4 p) { return p.x > 200 && p.y > 140 && p.z < 90; }
    static bool Blue(glm::u8vec4 p) { return p.z > p.x + 60; }
};

TEST_F(MenuShots, MenuShowsMoneyLevelRoundButtonsAndABigGreenPlay) {
    Frames(30);
    engine::Image image = Shot("menu");
    ASSERT_EQ(image.Width, 540);
    ASSERT_EQ(image.Height, 960);
    EXPECT_GT(Variety(image), 60u);

    // Points in the canvas (1080 × 1920 shown at half size).
    glm::u8vec4 play = image.At(140, 770);
    EXPECT_TRUE(Green(play)) << "play button " << Rgb(play);
    glm::u8vec4 pill = image.At(195, 45);
    EXPECT_LT(Brightness(pill), 260) << "money pill " << Rgb(pill);
    EXPECT_GT(pill.z, pill.x + 20) << "money pill " << Rgb(pill);
    glm::u8vec4 coin = image.At(36, 56);
    EXPECT_TRUE(Gold(coin)) << "coin " << Rgb(coin);
    glm::u8vec4 level = image.At(272, 320);
    EXPECT_TRUE(Gold(level)) << "level number " << Rgb(level);
    glm::u8vec4 missions = image.At(110, 610);
    EXPECT_TRUE(Blue(missions)) << "missions button " << Rgb(missions);
    glm::u8vec4 gear = image.At(482, 80);
    EXPECT_GT(Brightness(gear), 600) << "settings gear " << Rgb(gear);
}

// Each round button's popup: a cream panel in the middle above a dimmed menu, the debug panel included.
struct PopupCase {
    const char* Name;
    BaseScreen* (*Of)(GameUI&);
};

class MenuPopupShots : public MenuShots, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(MenuPopupShots, ShowsACreamPanelOverTheDimmedMenu) {
    Frames(30);
    engine::Image menu = Shot("menu_before_popup");
    GetParam().Of(*ui)->SetShowState(true);
    Frames(30);
    engine::Image image = Shot(std::string("menu_") + GetParam().Name);
    ASSERT_EQ(image.Width, 540);

    glm::u8vec4 panel = image.At(100, 450);
    EXPECT_GT(Brightness(panel), 660) << "panel " << Rgb(panel);
    // Outside the panel the menu is still there, much darker: the play button and the debug panel's
    // first button.
    for (auto [x, y] : {std::pair{140, 770}, std::pair{90, 180}}) {
        EXPECT_LT(Brightness(image.At(x, y)), Brightness(menu.At(x, y)) * 2 / 3)
            << x << "," << y << ": " << Rgb(image.At(x, y)) << " over " << Rgb(menu.At(x, y));
    }
}

INSTANTIATE_TEST_SUITE_P(
    RoundButtons, MenuPopupShots,
    ::testing::Values(PopupCase{"missions", [](GameUI& ui) -> BaseScreen* { return ui.MissionScreen.Get(); }},
                      PopupCase{"idle_reward",
                                [](GameUI& ui) -> BaseScreen* { return ui.IdleRewardScreen.Get(); }}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace game
