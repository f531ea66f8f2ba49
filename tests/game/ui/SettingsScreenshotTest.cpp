#include <gtest/gtest.h>

#include "engine/core/Image.h"
#include "game/flow/OffscreenGameFixture.h"
#include "game/ui/framework/GameUI.h"
#include "game/ui/settings/PauseScreen.h"
#include "game/ui/settings/SettingScreen.h"

namespace game {
namespace {

// The real game drawn offscreen at the phone size (540 × 960), with one screen opened over the menu.
using ScreenShots = OffscreenGameFixture;

TEST_F(ScreenShots, SettingsShowsACreamPanelOverADimmedGame) {
    ui->SettingScreen->SetShowState(true);
    Frames(30);
    engine::Image image = Shot("settings");
    ASSERT_EQ(image.Width, 540);
    ASSERT_EQ(image.Height, 960);
    EXPECT_GT(Variety(image), 40u);

    // Inside the panel, left of the rows: the panel's cream. Outside it: the dimmed game, much darker.
    glm::u8vec4 panel = image.At(60, 480);
    EXPECT_GT(panel.x, 220);
    EXPECT_GT(panel.y, 210);
    EXPECT_GT(panel.z, 190);
    EXPECT_LT(Brightness(image.At(10, 40)), Brightness(panel) / 2);
    // The blue header ribbon at the top of the panel.
    glm::u8vec4 header = image.At(110, 300);
    EXPECT_GT(header.z, header.x + 40);
}

TEST_F(ScreenShots, PauseShowsAGreenContinueAboveARedLeave) {
    ui->PauseScreen->SetShowState(true);
    Frames(30);
    engine::Image image = Shot("pause");
    ASSERT_EQ(image.Width, 540);
    EXPECT_GT(Variety(image), 40u);

    // Button centres in the canvas (1080 × 1920 shown at half size): continue at +60, leave at -160 from
    // the middle; sample near their left ends, clear of icon and text.
    glm::u8vec4 resume = image.At(125, 480 - 30);
    glm::u8vec4 leave = image.At(125, 480 + 60);
    EXPECT_GT(resume.y, resume.x + 40) << int(resume.x) << "," << int(resume.y) << "," << int(resume.z);
    EXPECT_GT(leave.x, leave.y + 60) << int(leave.x) << "," << int(leave.y) << "," << int(leave.z);
    glm::u8vec4 panel = image.At(70, 480 - 200);
    EXPECT_GT(Brightness(panel), 600);
}

}  // namespace
}  // namespace game
