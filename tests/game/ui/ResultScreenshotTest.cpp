/*
 * Draws both result screens offscreen at two phone sizes and checks sampled pixels for the
 * expected colours. Each test hides the menu, shows the game screen, opens the result screen and
 * lets 30 frames run before the shot. Sample points are fractions of an element's rectangle, so
 * the same numbers serve both sizes. The complete screen must get its stars and boosters before it
 * is shown.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Image.h"
#include "game/data/LevelData.h"
#include "game/data/PlayerData.h"
#include "game/data/StaticData.h"
#include "game/flow/OffscreenGameFixture.h"
#include "game/ui/framework/ActionButton.h"
#include "game/ui/framework/GameUI.h"
#include "game/ui/gameplay/GameScreen.h"
#include "game/ui/menu/MainMenuScreen.h"
#include "game/ui/results/BoosterRewardPanel.h"
#include "game/ui/results/LevelCompleteScreen.h"
#include "game/ui/results/LevelFailedScreen.h"

namespace game {
namespace {

// The result screens drawn offscreen at a phone size over the real scene, as the end of a level shows them.
class ResultShots : public OffscreenGameFixture, public ::testing::WithParamInterface<glm::ivec2> {
protected:
    // Set in the constructor because gtest runs it before SetUp, so the size is known when the
    // fixture starts the game.
    ResultShots() { windowSize = GetParam(); }

    void ShowLevelBehind() {
        ui->MainMenuScreen->SetShowState(false);
        ui->GameScreen->SetShowState(true);
    }
    // The width alone tells the shots apart, so two sizes of equal width would share a name.
    std::string Size() const { return std::to_string(windowSize.x); }
};

TEST_P(ResultShots, LevelCompleteShowsStarsCoinsAndBoosterRewards) {
    // The last level pays two boosters.
    Data().PlayerData->LevelIdx = 4;
    const LevelData& level = *Data().StaticData->Levels.at(4);
    // The card loop below samples the first two panels, so the level has to reward exactly two
    // boosters.
    ASSERT_EQ(level.RewardBoosters.Count(), 2u);
    ShowLevelBehind();
    LevelCompleteScreen& screen = *ui->LevelCompleteScreen;
    screen.UpdateStars(2);
    screen.UpdateBoosters(level.RewardBoosters);
    screen.SetShowState(true);
    Frames(30);
    engine::Image image = Shot("level_complete_" + Size());
    ASSERT_EQ(image.Width, windowSize.x);
    ASSERT_EQ(image.Height, windowSize.y);
    EXPECT_GT(Variety(image), 40u);

    const std::string panel = "GameUI/LevelCompleteScreen/Panel/";
    glm::u8vec4 cream = At(image, RectOf(panel), {0.04f, 0.5f});
    EXPECT_GT(Brightness(cream), 620) << Rgb(cream);
    // Two stars earned: gold in the first two slots, the third grey.
    for (int i = 1; i <= 3; ++i) {
        // The elements are numbered from one, unlike the panel array further down.
        glm::u8vec4 star = At(image, RectOf(panel + "Stars/Star" + std::to_string(i)), {0.5f, 0.55f});
        if (i <= 2) {
            // Gold has red far above blue, as in (250, 190, 40), where 250 > 140.
            EXPECT_GT(star.x, star.z + 100) << "star " << i << " " << Rgb(star);
        } else {
            // Grey has red and blue close together. The difference is an int and may be negative,
            // hence the absolute value: (120, 125, 140) gives 20.
            EXPECT_LT(std::abs(star.x - star.z), 60) << "star " << i << " " << Rgb(star);
        }
    }
    // The coin icon is gold on its dark pill.
    glm::u8vec4 coin = At(image, RectOf(panel + "Coins/Coin"), {0.3f, 0.5f});
    EXPECT_GT(coin.x, coin.z + 100) << Rgb(coin);
    // The two reward panels are blue cards; the other two are hidden.
    for (int i = 0; i < 2; ++i) {
        // Rewards fill the panels from the first one on, so indices 0 and 1 are the shown ones.
        glm::u8vec4 card = At(image, RectOf(screen.boosterRewardPanels[i]->GetObject()), {0.06f, 0.5f});
        EXPECT_GT(card.z, card.x + 60) << "reward " << i << " " << Rgb(card);
    }
    // The green next-level button above the blue menu button.
    glm::u8vec4 next = At(image, RectOf(screen.getRewardAndGoToTheMainMenu->GetObject()), {0.04f, 0.4f});
    EXPECT_GT(next.y, next.x + 40) << Rgb(next);
    glm::u8vec4 menu = At(image, RectOf(screen.hideScreenAndGoToMainMenuButton->GetObject()), {0.06f, 0.4f});
    EXPECT_GT(menu.z, menu.x + 60) << Rgb(menu);
}

TEST_P(ResultShots, LevelFailedShowsARedTitleTryAgainAndMenu) {
    ShowLevelBehind();
    LevelFailedScreen& screen = *ui->LevelFailedScreen;
    screen.SetShowState(true);
    Frames(30);
    engine::Image image = Shot("level_failed_" + Size());
    ASSERT_EQ(image.Width, windowSize.x);
    EXPECT_GT(Variety(image), 30u);

    const std::string panel = "GameUI/LevelFailedScreen/Panel/";
    glm::u8vec4 header = At(image, RectOf(panel + "Header"), {0.06f, 0.5f});
    // Red has to lead green by more than 60, which the cream of the panel would not do.
    EXPECT_GT(header.x, header.y + 60) << Rgb(header);
    glm::u8vec4 cream = At(image, RectOf(panel), {0.04f, 0.5f});
    EXPECT_GT(Brightness(cream), 620) << Rgb(cream);
    // In this screen the field of this name is the try-again button, not a way to the menu.
    glm::u8vec4 retry = At(image, RectOf(screen.getRewardAndGoToTheMainMenu->GetObject()), {0.04f, 0.4f});
    EXPECT_GT(retry.y, retry.x + 40) << Rgb(retry);
    glm::u8vec4 menu = At(image, RectOf(screen.hideScreenAndGoToTheMainMenu->GetObject()), {0.06f, 0.4f});
    EXPECT_GT(menu.z, menu.x + 60) << Rgb(menu);
}

// Both sizes have the same 9:16 shape, the second at twice the scale, so this varies the
// resolution and not the proportions.
INSTANTIATE_TEST_SUITE_P(Phones, ResultShots, ::testing::Values(glm::ivec2(540, 960), glm::ivec2(1080, 1920)),
                         [](const auto& info) {
                             // Gives test names such as 540x960, which gtest accepts because they
                             // hold only letters and digits.
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
}  // namespace game
