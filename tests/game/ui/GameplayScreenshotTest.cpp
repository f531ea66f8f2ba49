#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Image.h"
#include "engine/ui/Ui.h"
#include "game/data/PlayerData.h"
#include "game/data/StaticData.h"
#include "game/flow/OffscreenGameFixture.h"
#include "game/ui/UiCoverage.h"
#include "game/ui/framework/ActionButton.h"
#include "game/ui/framework/GameUI.h"
#include "game/ui/gameplay/BoosterButton.h"
#include "game/ui/gameplay/GameScreen.h"
#include "game/ui/gameplay/ItemPanel.h"
#include "game/ui/gameplay/OneStickControlScreen.h"
#include "game/ui/menu/MainMenuScreen.h"

namespace game {
namespace {

// The game screen drawn offscreen at a phone size over the real scene, as a level shows it.
class GameplayScreenshot : public OffscreenGameFixture, public ::testing::WithParamInterface<glm::ivec2> {
protected:
    GameplayScreenshot() { windowSize = GetParam(); }
};

TEST_P(GameplayScreenshot, GameScreenShowsItemsTimerAndBoosters) {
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

    engine::Image image = Shot("game_" + std::to_string(windowSize.x));
    ASSERT_EQ(image.Width, windowSize.x);
    ASSERT_EQ(image.Height, windowSize.y);

    // Booster buttons along the bottom, sampled left of their icons.
    auto boosterPixel = [&](int i) {
        return At(image, RectOf(screen.boosterButtons[i]->GetObject()), {0.08f, 0.36f});
    };
    glm::u8vec4 owned = boosterPixel(1);
    EXPECT_GT(owned.z, owned.x + 60) << Rgb(owned);
    // The used-up and the locked ones are dimmed well below the owned one.
    EXPECT_LT(Brightness(boosterPixel(2)), Brightness(owned) * 3 / 4);
    EXPECT_LT(Brightness(boosterPixel(3)), Brightness(owned) * 3 / 4);
    // The working one has its gold border around the button; at its left edge, just outside the button, it
    // has not emptied yet.
    const engine::Rect working = RectOf(screen.boosterButtons[0]->GetObject());
    const engine::Rect border =
        RectOf(screen.boosterButtons[0]->GetObject().GetTransform().Find("Border")->GetObject());
    glm::u8vec4 gold = image.At(static_cast<int>(border.X + (working.X - border.X) * 0.85f),
                                static_cast<int>(working.Y + working.Height / 2));
    EXPECT_GT(gold.x, gold.z + 80) << Rgb(gold);
    EXPECT_GT(gold.y, gold.z + 50);

    // The pause button at the top right is a bright round button.
    EXPECT_GT(Brightness(At(image, RectOf(screen.pauseButton->GetObject()), {0.5f, 0.8f})), 550);

    // The timer bar is filled for the 70 % of the time left, and shows its dark back beyond that.
    const engine::Rect bar = RectOf(screen.timerProgressBarImage->GetObject());
    glm::u8vec4 filled = At(image, bar, {0.35f, 0.5f});
    glm::u8vec4 empty = At(image, bar, {0.85f, 0.5f});
    EXPECT_GT(filled.y, filled.z + 80) << Rgb(filled);
    EXPECT_GT(empty.z, empty.y) << Rgb(empty);
    EXPECT_LT(Brightness(empty), Brightness(filled) * 2 / 3) << Rgb(empty);

    // The item counters are in plain sight: nothing drawn over them, their light panels undimmed.
    engine::ui::UiSystem& layout = *engine::ui::UiSystem::Of(engine->GetScene());
    for (size_t i = 0; i < 3; ++i) {
        engine::SceneObject& panel = *screen.itemPanels[i]->panelGo;
        EXPECT_EQ(testing::DrawnOver(layout, panel), std::vector<std::string>{}) << panel.Path();
        glm::u8vec4 background = At(image, RectOf(panel), {0.12f, 0.5f});
        EXPECT_GT(Brightness(background), 640) << panel.Path() << " " << Rgb(background);
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, GameplayScreenshot,
                         ::testing::Values(glm::ivec2(540, 960), glm::ivec2(1080, 1920)),
                         [](const auto& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
}  // namespace game
