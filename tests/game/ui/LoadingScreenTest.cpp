/*
 * Covers the loading screen twice: built by hand with a real load service driving it, and as it
 * stands after a full game boot. The driven tests start a load, then read the text, the bar and
 * the active state straight away, with no frames in between.
 */
#include <gtest/gtest.h>

#include "FrameworkTestScene.h"
#include "game/data/LoadGameService.h"
#include "game/data/SharedData.h"
#include "game/flow/GameBootFixture.h"
#include "game/ui/framework/GameUI.h"
#include "game/ui/framework/LoadingScreen.h"

namespace game {
namespace {

class LoadingScreenDriven : public testing::FrameworkScene {
protected:
    // The base scene has to exist before objects are added to it. The text and bar references are
    // wired by hand, since no template is used to fill them.
    void SetUp() override {
        FrameworkScene::SetUp();
        engine::SceneObject& object = Scene().CreateObject("LoadingScreen");
        screen = &object.AddComponent<LoadingScreen>();
        text = &Scene().CreateObject("Text", &object).AddComponent<engine::ui::Label>();
        bar = &Scene().CreateObject("Bar", &object).AddComponent<engine::ui::Image>();
        screen->loadingProcessText = engine::Ref<engine::ui::Label>(text);
        screen->loadinProgressBar = engine::Ref<engine::ui::Image>(bar);
        hub = &Scene().CreateObject("SharedData").AddComponent<SharedData>();
    }

    LoadingScreen* screen = nullptr;
    engine::ui::Label* text = nullptr;
    engine::ui::Image* bar = nullptr;
    SharedData* hub = nullptr;
};

TEST_F(LoadingScreenDriven, TheStartLoadEndsFullAndHidesTheScreen) {
    LoadGameService service(*hub, *screen);
    engine::Task<> load = service.StartGameLoad();
    // Nothing steps the engine here, so the load has to run to its end inside the call.
    EXPECT_TRUE(load.IsCompleted());
    EXPECT_EQ(text->GetText(), "100%");
    EXPECT_FLOAT_EQ(bar->FillAmount, 1.0f);
    EXPECT_FALSE(screen->GetObject().ActiveSelf());
}

// The first load leaves "100%" and a full bar behind, so reading zero afterwards proves that
// showing resets them.
TEST_F(LoadingScreenDriven, ShowingAgainStartsAtZero) {
    LoadGameService service(*hub, *screen);
    (void)service.StartGameLoad();
    service.ShowLoadingScreen();
    EXPECT_TRUE(screen->GetObject().ActiveSelf());
    EXPECT_EQ(text->GetText(), "0%");
    EXPECT_FLOAT_EQ(bar->FillAmount, 0.0f);
    service.HideLoadingScreen();
    EXPECT_FALSE(screen->GetObject().ActiveSelf());
}

// Both references are emptied before the service starts, so progress updates must cope with a
// missing text and bar and still reach the final hide.
TEST_F(LoadingScreenDriven, AScreenWithoutItsTextOrBarStillShowsAndHides) {
    screen->loadingProcessText.Reset();
    screen->loadinProgressBar.Reset();
    LoadGameService service(*hub, *screen);
    (void)service.StartGameLoad();
    EXPECT_FALSE(screen->GetObject().ActiveSelf());
}

class LoadingInGame : public GameBootFixture {};

TEST_F(LoadingInGame, TheGameStartsWithTheLoadingScreenDoneAndEveryOtherScreenSetUp) {
    GameUI& ui = *engine->GetScene().FindObjectOfType<GameUI>();
    // Stops the test here if the reference is empty, because the lines below read through it.
    ASSERT_TRUE(ui.LoadingScreen);
    EXPECT_FALSE(ui.LoadingScreen->GetObject().ActiveSelf());
    EXPECT_EQ(ui.LoadingScreen->loadingProcessText->GetText(), "100%");
    EXPECT_FLOAT_EQ(ui.LoadingScreen->loadinProgressBar->FillAmount, 1.0f);
    EXPECT_TRUE(ui.IsUiEnabled());
    EXPECT_FALSE(ui.Screens().empty());
}

}  // namespace
}  // namespace game
