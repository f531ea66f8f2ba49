/*
 * Tests the main menu and a popup on their own in the small UI scene, without the systems that
 * handle their events in the whole game. MenuScreenTest makes the menu once per test and checks
 * its labels, events and layout. MenuPopupTest is a typed suite: a small struct names the screen
 * class, template and expected texts, and the same closing test runs for the types listed in
 * Popups. Checks made right after a call cover immediate effects, and those after Frames or
 * Seconds cover animation.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Ui.h"
#include "game/ui/GameplayTestScene.h"
#include "game/ui/framework/ActionButton.h"
#include "game/ui/gameplay/MoneyText.h"
#include "game/ui/menu/IdleRewardScreen.h"
#include "game/ui/menu/MainMenuScreen.h"
#include "game/ui/menu/MissionScreen.h"

namespace game {
namespace {

class MenuScreenTest : public testing::GameplayTestScene {
protected:
    // The base class is constructed first, so the engine, canvas and hub exist when MakeScreen
    // runs. The scene owns the screen and menu refers to it.
    MenuScreenTest() : menu(MakeScreen<MainMenuScreen>("main_menu")) {}

    MainMenuScreen& menu;
};

TEST_F(MenuScreenTest, LevelNumberIsLevelsCompletedPlusOneOnEveryShow) {
    struct Case {
        int Completed;
        const char* Shown;
    };
    for (const Case& c : {Case{0, "1"}, Case{4, "5"}, Case{99, "100"}}) {
        player.EventLevelIdx = c.Completed;
        // The menu is not hidden between cases, so a repeated SetShowState(true) has to read the
        // level again: 4 completed shows "5".
        menu.SetShowState(true);
        EXPECT_EQ(menu.levelText->GetText(), c.Shown) << c.Completed;
    }
}

// The menu's money label counts like the game screen's: from the number it shows, pulsing once per change.
TEST_F(MenuScreenTest, MoneyCountsUpToTheAmountAndPulses) {
    menu.SetShowState(true);
    menu.moneyText->SetText("1000");
    menu.UpdateMoneyText(1234.6);
    // The label keeps its old number until a frame runs; the count starts from that text, not from
    // zero.
    EXPECT_EQ(menu.moneyText->GetText(), "1000");
    // Three frames are 0.05 s, which is still inside the count, so the number lies between the two
    // amounts and the pulse has changed the scale.
    Frames(3);
    const double between = MoneyText::Parse(menu.moneyText->GetText());
    EXPECT_GT(between, 1000);
    EXPECT_LT(between, 1235);
    EXPECT_NE(menu.moneyText->GetTransform().LocalScale(), glm::vec3(1.0f));
    // Down again from where the first count stands, the running pulse put back first.
    menu.UpdateMoneyText(7);
    // Checked with no frame in between: the new update itself must restore the scale, or the next
    // pulse would start from an enlarged label.
    EXPECT_EQ(menu.moneyText->GetTransform().LocalScale(), glm::vec3(1.0f));
    Seconds(0.35);
    EXPECT_EQ(menu.moneyText->GetText(), "7");
    EXPECT_EQ(menu.moneyText->GetTransform().LocalScale(), glm::vec3(1.0f));
}

TEST_F(MenuScreenTest, ButtonsRaiseTheirEvents) {
    int play = 0, settings = 0, missions = 0;
    menu.GoToLevelButtonClick.Add([&] { ++play; });
    menu.OpenSettingScreenButtonClick.Add([&] { ++settings; });
    menu.MissionsButtonClick.Add([&] { ++missions; });
    // The menu has not been shown here, so this also checks that clicks reach the events at once,
    // without a frame. Missions reaches 2 through one direct handler call and one click.
    menu.goToMapButton->SimulateClick();
    menu.settingsButton->SimulateClick();
    menu.settingsButton->SimulateClick();
    menu.OnMissionsButtonClick();
    menu.missionsButton->SimulateClick();
    EXPECT_EQ(play, 1);
    EXPECT_EQ(settings, 2);
    EXPECT_EQ(missions, 2);
}

TEST_F(MenuScreenTest, RoundButtonsLieInsideTheScreenAndBelowTheLevelNumber) {
    menu.SetShowState(true);
    // Runs 18 frames so that the layout is in place and the show animation has moved on before
    // rectangles are read.
    Seconds(0.3);
    const glm::vec2 window = engine->GetInput().WindowSize();
    for (ActionButton* button : {menu.goToMapButton.Get(), menu.settingsButton.Get(),
                                 menu.missionsButton.Get(), menu.idleRewardButton.Get()}) {
        engine::Rect r = button->GetObject().GetComponent<engine::ui::RectTransform>()->ScreenRect();
        EXPECT_GE(r.X, 0) << button->GetObject().Name();
        EXPECT_GE(r.Y, 0) << button->GetObject().Name();
        EXPECT_LE(r.X + r.Width, window.x) << button->GetObject().Name();
        EXPECT_LE(r.Y + r.Height, window.y) << button->GetObject().Name();
    }
    const float levelBottom =
        menu.levelText->GetObject().GetComponent<engine::ui::RectTransform>()->ScreenRect().Y +
        menu.levelText->GetObject().GetComponent<engine::ui::RectTransform>()->ScreenRect().Height;
    // Screen y grows downwards, so below the number means a top edge greater than the number's Y
    // plus its height.
    EXPECT_GT(menu.missionsButton->GetObject().GetComponent<engine::ui::RectTransform>()->ScreenRect().Y,
              levelBottom);
}

template <class T>
class MenuPopupTest : public testing::GameplayTestScene {};

// Describes one popup for the typed test. A null Message means that the popup has no message label
// to check. Another popup is covered by writing a struct with the same members and adding it to
// Popups.
struct IdleRewardPopup {
    using Screen = IdleRewardScreen;
    static constexpr const char* Template = "idle_reward";
    static constexpr const char* TitlePath = "Panel/Header/Title";
    static constexpr const char* Title = "Idle reward";
    static constexpr const char* Message = nullptr;
};
using Popups = ::testing::Types<IdleRewardPopup>;
TYPED_TEST_SUITE(MenuPopupTest, Popups);

TYPED_TEST(MenuPopupTest, ClosesByItsButtonAndByTheBackground) {
    auto& popup = this->template MakeScreen<typename TypeParam::Screen>(TypeParam::Template);
    engine::SceneObject& object = popup.GetObject();
    EXPECT_EQ(object.GetTransform()
                  .Find(TypeParam::TitlePath)
                  ->GetObject()
                  .template GetComponent<engine::ui::Label>()
                  ->GetText(),
              TypeParam::Title);
    if (TypeParam::Message) {
        EXPECT_EQ(object.GetTransform()
                      .Find("Panel/Message")
                      ->GetObject()
                      .template GetComponent<engine::ui::Label>()
                      ->GetText(),
                  TypeParam::Message);
    }

    // The same popup is reopened for the second closer, so this also checks that it can be shown
    // again after closing.
    for (const char* closer : {"Panel/CloseButton", "Background"}) {
        popup.SetShowState(true);
        this->Seconds(0.3);
        ASSERT_TRUE(popup.ScreenIsShow());
        object.GetTransform()
            .Find(closer)
            ->GetObject()
            .template GetComponent<ActionButton>()
            ->SimulateClick();
        // The shown state drops with the click, while the object stays until the hiding is over;
        // it is checked after another 30 frames.
        EXPECT_FALSE(popup.ScreenIsShow()) << closer;
        this->Seconds(0.5);
        EXPECT_FALSE(object.ActiveSelf()) << closer;
    }
}

}  // namespace
}  // namespace game
