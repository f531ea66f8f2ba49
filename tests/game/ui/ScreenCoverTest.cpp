/*
 * Boots the game in a phone-sized window and checks that chosen interface elements lie inside it
 * with nothing drawn over them. The fixture sets the window size, looks up the interface and
 * raises the debug screen; a test then brings up its screen, lets frames run, gathers the elements
 * and hands them to one shared check. The tests are parameterised, so their bodies run once per
 * phone size listed at the end.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/Ui.h"
#include "game/data/PlayerData.h"
#include "game/data/StaticData.h"
#include "game/debug/DebugScreen.h"
#include "game/flow/GameBootFixture.h"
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

using testing::DrawnOver;
using testing::InsideWindow;

// One window size to test: Name ends up in the test's name, Size goes to the input system.
struct PhoneScreen {
    const char* Name;
    glm::vec2 Size;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PhoneScreen; a failure then shows the parameter as "540 x 960" instead of its raw bytes.
void PrintTo(const PhoneScreen& phone, std::ostream* out) {
    *out << phone.Size.x << " x " << phone.Size.y;
}

// The real game at a phone's window size, as a development build shows it: the debug screen is up over the
// other screens. What the player reads and taps must stay in sight, whatever the debug screen covers.
class KeyElementsInSight : public GameBootFixture, public ::testing::WithParamInterface<PhoneScreen> {
protected:
    void SetUp() override {
        GameBootFixture::SetUp();
        engine->GetInput().SetWindowSize(GetParam().Size);
        Frames(1);
        gameUi = engine->GetScene().FindObjectOfType<GameUI>();
        // A fatal failure in SetUp keeps the test body from running, so the tests use gameUi
        // without a check of their own.
        ASSERT_NE(gameUi, nullptr);
        gameUi->DebugScreen->SetShowState(true);
    }
    engine::ui::UiSystem& Ui() { return *engine::ui::UiSystem::Of(engine->GetScene()); }
    engine::SceneObject& Find(const std::string& path) {
        engine::SceneObject* object = engine->GetScene().Find(path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }
    // Every element must lie in the window with nothing drawn over it; the debug screen must be drawn, or
    // the check proves nothing.
    void ExpectInSight(const std::vector<engine::SceneObject*>& elements) {
        engine::SceneObject& debugButton = gameUi->DebugScreen->changeCameraButton->GetObject();
        // A fatal failure here leaves just this helper, not the calling test, so the call belongs
        // at the end of a test body.
        ASSERT_TRUE(DrawnOver(Ui(), debugButton).empty()) << "the debug screen is not up";
        for (engine::SceneObject* element : elements) {
            EXPECT_TRUE(InsideWindow(Ui(), *element)) << element->Path();
            // Comparing with an empty list, rather than testing for emptiness, makes a failure
            // print what covers the element.
            EXPECT_EQ(DrawnOver(Ui(), *element), std::vector<std::string>{}) << element->Path();
        }
    }

    GameUI* gameUi = nullptr;
};

TEST_P(KeyElementsInSight, OnTheGameScreenCountersTimerBoostersAndPause) {
    gameUi->MainMenuScreen->SetShowState(false);
    gameUi->OneStickControlScreen->SetShowState(true);
    GameScreen& screen = *gameUi->GameScreen;
    screen.SetShowState(true);
    const auto& items = Data().StaticData->AllItems;
    // Guards the indices 0 to 3 used below.
    ASSERT_GE(items.size(), 4u);
    screen.InitLevelObjects({{items[0], 3}, {items[1], 1}, {items[2], 5}, {items[3], 2}});
    screen.InitBoosterButtons(Data().StaticData->Boosters);
    screen.UpdateTimerText("01:25");
    Frames(40);

    std::vector<engine::SceneObject*> elements = {&Find("GameUI/GameScreen/TopBar/MoneyPill"),
                                                  &Find("GameUI/GameScreen/TopBar/Timer"),
                                                  &screen.pauseButton->GetObject()};
    for (const auto& panel : screen.itemPanels) {
        ASSERT_TRUE(panel->panelGo->ActiveInHierarchy());
        elements.push_back(panel->panelGo.Get());
    }
    for (const auto& booster : screen.boosterButtons) {
        elements.push_back(&booster->GetObject());
    }
    ExpectInSight(elements);
}

TEST_P(KeyElementsInSight, OnTheMainMenuMoneyLevelAndEveryButton) {
    Frames(40);
    ASSERT_TRUE(gameUi->MainMenuScreen->ScreenIsShow());
    ExpectInSight({&Find("GameUI/MainMenuScreen/MoneyPill"), &Find("GameUI/MainMenuScreen/SettingsButton"),
                   &Find("GameUI/MainMenuScreen/LevelGroup/LevelTitle"),
                   &Find("GameUI/MainMenuScreen/LevelGroup/LevelNumber"),
                   &Find("GameUI/MainMenuScreen/MainMenuButtons/MissionsButton"),
                   &Find("GameUI/MainMenuScreen/MainMenuButtons/IdleRewardButton"),
                   &Find("GameUI/MainMenuScreen/PlayButton")});
}

// Both sizes have the same shape (540 / 960 = 1080 / 1920 = 0.5625), so the second tests a doubled
// scale. The names returned by the lambda must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Phones, KeyElementsInSight,
                         ::testing::Values(PhoneScreen{"Small", {540, 960}},
                                           PhoneScreen{"FullHd", {1080, 1920}}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace game
