#include <gtest/gtest.h>

#include <string>

#include "engine/core/Image.h"
#include "game/flow/OffscreenGameFixture.h"
#include "game/ui/framework/ActionButton.h"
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

    // Inside the panel, left of the rows: the panel's cream. Outside it, on the menu's white gear: the dimmed
    // game, much darker.
    const std::string screen = "GameUI/SettingScreen/";
    glm::u8vec4 panel = At(image, RectOf(screen + "Panel"), {0.04f, 0.5f});
    EXPECT_GT(panel.x, 220) << Rgb(panel);
    EXPECT_GT(panel.y, 210);
    EXPECT_GT(panel.z, 190);
    glm::u8vec4 outside = At(image, RectOf("GameUI/MainMenuScreen/SettingsButton"), {0.5f, 0.8f});
    EXPECT_LT(Brightness(outside), Brightness(panel) / 2) << Rgb(outside);
    // The blue header ribbon at the top of the panel.
    glm::u8vec4 header = At(image, RectOf(screen + "Panel/Header"), {0.15f, 0.5f});
    EXPECT_GT(header.z, header.x + 40) << Rgb(header);
}

TEST_F(ScreenShots, PauseShowsAGreenContinueAboveARedLeave) {
    ui->PauseScreen->SetShowState(true);
    Frames(30);
    engine::Image image = Shot("pause");
    ASSERT_EQ(image.Width, 540);
    EXPECT_GT(Variety(image), 40u);

    // Sampled near the buttons' left ends, clear of icon and text.
    glm::u8vec4 resume = At(image, RectOf(ui->PauseScreen->continueButton->GetObject()), {0.1f, 0.35f});
    glm::u8vec4 leave = At(image, RectOf(ui->PauseScreen->leaveButton->GetObject()), {0.1f, 0.35f});
    EXPECT_GT(resume.y, resume.x + 40) << Rgb(resume);
    EXPECT_GT(leave.x, leave.y + 60) << Rgb(leave);
    glm::u8vec4 panel = At(image, RectOf("GameUI/PauseScreen/Panel"), {0.05f, 0.25f});
    EXPECT_GT(Brightness(panel), 600) << Rgb(panel);
}

}  // namespace
}  // namespace game
