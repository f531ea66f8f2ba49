#include <gtest/gtest.h>

#include "engine/core/Image.h"
#include "engine/ui/Ui.h"
#include "game/data/PlayerData.h"
#include "game/data/StaticData.h"
#include "game/flow/OffscreenGameFixture.h"
#include "game/ui/framework/ActionButton.h"
#include "game/ui/framework/GameUI.h"
#include "game/ui/gameplay/BoosterButton.h"
#include "game/ui/gameplay/GameScreen.h"
#include "game/ui/gameplay/OneStickControlScreen.h"
#include "game/ui/menu/MainMenuScreen.h"

namespace game {
namespace {

// The game screen drawn offscreen at the phone size (540 × 960) over the real scene, as a level shows it.
using GameplayScreenshot = OffscreenGameFixture;

TEST_F(GameplayScreenshot, GameScreenShowsItemsTimerAndBoosters) {
    PlayerData& player = *Data().PlayerData;
    const auto& boosters = Data().StaticData->Boosters;
    ASSERT_EQ(boosters.size(), 4u);
    // First booster owned and working, second owned, third unlocked but used up, fourth locked.
    player.Boosters.Set(boosters[0]->BoosterType, 3);
    player.Boosters.Set(boosters[1]->BoosterType, 2);
    player.Boosters.Set(boosters[2]->BoosterType, 0);
    player.Boosters.Set(boosters[3]->BoosterType, 1);
    for (int i = 0; i < 3; ++i) {
        player.OpenBoosters.Set(boosters[i]->BoosterType, 1);
    }
    player.OpenBoosters.Set(boosters[3]->BoosterType, 0);

    ui->MainMenuScreen->SetShowState(false);
    ui->OneStickControlScreen->SetShowState(true);
    GameScreen& screen = *ui->GameScreen;
    screen.SetShowState(true);
    const auto& items = Data().StaticData->AllItems;
    screen.InitLevelObjects({{items[0], 3}, {items[1], 0}, {items[2], 5}});
    screen.InitBoosterButtons(boosters);
    screen.UpdateTimerText("01:25");
    screen.UpdateLevelProgressBar(0.7f);
    screen.UpdateMoneyText(1250);
    screen.boosterButtons[0]->boosterButton->SimulateClick();
    Frames(40);

    engine::Image image = Shot("game");
    ASSERT_EQ(image.Width, 540);
    ASSERT_EQ(image.Height, 960);

    // Booster buttons along the bottom, 250 canvas units apart (125 px), sampled left of their icons.
    auto boosterPixel = [&](int i) { return image.At(static_cast<int>(270 + (i - 1.5) * 125 - 46), 852); };
    glm::u8vec4 owned = boosterPixel(1);
    EXPECT_GT(owned.z, owned.x + 60) << int(owned.x) << "," << int(owned.y) << "," << int(owned.z);
    // The used-up and the locked ones are dimmed well below the owned one.
    EXPECT_LT(Brightness(boosterPixel(2)), Brightness(owned) * 3 / 4);
    EXPECT_LT(Brightness(boosterPixel(3)), Brightness(owned) * 3 / 4);
    // The working one has its gold border around the button; at its left edge it has not emptied yet.
    glm::u8vec4 border = image.At(static_cast<int>(270 - 1.5 * 125 - 55 - 3), 870);
    EXPECT_GT(border.x, border.z + 80) << int(border.x) << "," << int(border.y) << "," << int(border.z);
    EXPECT_GT(border.y, border.z + 50);

    // The pause button at the top right is a bright round button.
    EXPECT_GT(Brightness(image.At(540 - 15 - 38, 15 + 38 + 20)), 550);
}

}  // namespace
}  // namespace game
