/*
 * Drives the booted game through its real screens and checks what follows in the player data, the
 * ECS world, the audio mixer and the other screens. A test acts by clicking a button, invoking a
 * screen's event or sending an automation line. Effects that the handlers cause directly, such as
 * new requests and screen changes, are checked before the next frame; effects that systems or
 * animations produce are checked after Frames. Request counts are mostly compared with a count
 * taken beforehand, so requests left from booting do not disturb them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/ui/Ui.h"
#include "game/data/PlayerData.h"
#include "game/data/StaticData.h"
#include "game/digging/BoosterRequests.h"
#include "game/digging/JoystickComponents.h"
#include "game/flow/GameBootFixture.h"
#include "game/flow/GameStateComponents.h"
#include "game/flow/LevelRequests.h"
#include "game/ui/framework/ActionButton.h"
#include "game/ui/framework/GameUI.h"
#include "game/ui/framework/LoadingScreen.h"
#include "game/ui/gameplay/BoosterButton.h"
#include "game/ui/gameplay/GameScreen.h"
#include "game/ui/gameplay/OneStickControlScreen.h"
#include "game/ui/menu/IdleRewardScreen.h"
#include "game/ui/menu/MainMenuScreen.h"
#include "game/ui/menu/MissionScreen.h"
#include "game/ui/settings/PauseScreen.h"
#include "game/ui/settings/SettingScreen.h"

namespace game {
namespace {

// The whole game: the screens' handlers as the screen systems wire them.
class MenuFlowTest : public GameBootFixture {
protected:
    void SetUp() override {
        // The base class has to boot the game first, since Frames needs the engine running; the
        // two frames let the systems run before a test body starts.
        GameBootFixture::SetUp();
        Frames(2);
    }
    GameUI& Ui() { return *engine->GetScene().FindObjectOfType<GameUI>(); }
    PlayerData& Player() { return *Data().PlayerData; }
    // Matches part of the clip's name, so "ui_click" finds "sounds/ui_click".
    bool Playing(const std::string& sound) {
        for (const auto& voice : engine->Audio().Mixer().PlayingVoices()) {
            if (voice.Clip.find(sound) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    engine::Json Run(const std::string& line) { return *engine->GetAutomation().Execute(line); }
    /// The sounds an action starts: how many, and the clips playing after it (whatever played before is
    /// stopped first, so one start that is still heard shows as exactly one clip).
    template <class Action>
    std::pair<uint64_t, std::vector<std::string>> SoundsOf(Action action) {
        engine::AudioMixer& mixer = engine->Audio().Mixer();
        // Stopping comes before the count is read, so the clips listed afterwards were started by
        // the action. No frame runs in here, so a sound that a system starts on a later frame is
        // not counted.
        mixer.StopAll();
        const uint64_t before = mixer.StartedCount();
        action();
        std::vector<std::string> playing;
        for (const auto& voice : mixer.PlayingVoices()) {
            playing.push_back(voice.Clip);
        }
        return {mixer.StartedCount() - before, playing};
    }
};

TEST_F(MenuFlowTest, TheMenuShowsLevelOneBeforeTheFirstLevel) {
    MainMenuScreen& menu = *Ui().MainMenuScreen;
    EXPECT_TRUE(menu.ScreenIsShow());
    EXPECT_EQ(Player().EventLevelIdx, 0);
    EXPECT_EQ(menu.levelText->GetText(), "1");
}

TEST_F(MenuFlowTest, PlayTappedThroughTheAutomationRoute) {
    auto answer = Run("tap GameUI/MainMenuScreen/PlayButton");
    // An answer without an "ok" field counts as success; an explicit false stops the test and
    // prints the whole answer.
    ASSERT_NE(answer.value("ok", true), false) << answer.dump();
    Frames(1);
    EXPECT_TRUE(Ui().LoadingScreen->GetObject().ActiveSelf());
    EXPECT_FALSE(Ui().MainMenuScreen->ScreenIsShow());
    EXPECT_TRUE(Ui().OneStickControlScreen->ScreenIsShow());
    // ScreenIsShow turns false as soon as hiding begins, while the object itself is switched off
    // when the fade ends, hence the longer wait.
    Frames(30);
    EXPECT_FALSE(Ui().MainMenuScreen->GetObject().ActiveSelf());
}

TEST_F(MenuFlowTest, PlayHandler) {
    const size_t before = World().Count<SpawnLevelRequest>();
    // Raises the event without touching the button, so the results below, the click sound
    // included, come from what is subscribed to the event.
    Ui().MainMenuScreen->GoToLevelButtonClick.Invoke();
    EXPECT_EQ(World().Count<SpawnLevelRequest>(), before + 1);
    EXPECT_TRUE(Ui().LoadingScreen->GetObject().ActiveSelf());
    EXPECT_FALSE(Ui().MainMenuScreen->ScreenIsShow());
    EXPECT_TRUE(Ui().OneStickControlScreen->ScreenIsShow());
    Frames(1);
    EXPECT_TRUE(Playing("ui_click"));
}

TEST_F(MenuFlowTest, SettingsAndRoundButtons) {
    MainMenuScreen& menu = *Ui().MainMenuScreen;
    // One start and one clip: if both the button and its handler played the click, the count would
    // be 2 and the comparison would fail.
    const std::pair<uint64_t, std::vector<std::string>> oneClick{1, {"sounds/ui_click"}};
    EXPECT_EQ(SoundsOf([&] { menu.settingsButton->SimulateClick(); }), oneClick) << "settings";
    EXPECT_TRUE(Ui().SettingScreen->ScreenIsShow());
    Ui().SettingScreen->SetShowState(false);
    int missions = 0;
    // Added beside the handler the game has already wired, so one click has to raise the counter
    // and also open the mission screen.
    menu.MissionsButtonClick.Add([&] { ++missions; });
    EXPECT_EQ(SoundsOf([&] { menu.missionsButton->SimulateClick(); }), oneClick) << "missions";
    EXPECT_EQ(missions, 1);
    EXPECT_TRUE(Ui().MissionScreen->ScreenIsShow());
    EXPECT_EQ(SoundsOf([&] { menu.idleRewardButton->SimulateClick(); }), oneClick) << "idle reward";
    EXPECT_TRUE(Ui().IdleRewardScreen->ScreenIsShow());
    Frames(1);
    EXPECT_TRUE(Playing("ui_click"));
}

TEST_F(MenuFlowTest, ScreensFadeAsAWholeAndKeepTheirTranslucentDim) {
    SettingScreen& settings = *Ui().SettingScreen;
    engine::Transform* background = settings.GetObject().GetTransform().Find("Background");
    ASSERT_NE(background, nullptr);
    engine::SceneObject* dim = &background->GetObject();
    const float authored = dim->GetComponent<engine::ui::Image>()->Color.a;
    // Guards the test itself: with an opaque dim, a fade that wrongly drove the image to full
    // alpha could go unnoticed.
    ASSERT_LT(authored, 0.9f);
    auto& group = *settings.GetObject().GetComponent<engine::ui::CanvasGroup>();

    settings.SetShowState(true);
    // Short enough to land in the middle of the fade, where the group's alpha is strictly between
    // 0 and 1.
    Frames(6);
    EXPECT_GT(group.Alpha, 0.0f);
    EXPECT_LT(group.Alpha, 1.0f);
    Frames(30);
    EXPECT_FLOAT_EQ(group.Alpha, 1.0f);
    // The fade runs on the group's alpha, so the image's own alpha must still be the authored one,
    // both here and after hiding.
    EXPECT_FLOAT_EQ(dim->GetComponent<engine::ui::Image>()->Color.a, authored);
    settings.SetShowState(false);
    Frames(3);
    EXPECT_LT(group.Alpha, 1.0f);
    Frames(30);
    EXPECT_FALSE(settings.GetObject().ActiveSelf());
    EXPECT_FLOAT_EQ(dim->GetComponent<engine::ui::Image>()->Color.a, authored);
}

TEST_F(MenuFlowTest, PauseHandler) {
    Ui().GameScreen->SetShowState(true);
    const size_t before = World().Count<SetGameStateRequest>();
    Ui().GameScreen->pauseButton->SimulateClick();
    EXPECT_FLOAT_EQ(engine->Time().TimeScale(), 0.0f);
    ASSERT_EQ(World().Count<SetGameStateRequest>(), before + 1);
    EXPECT_TRUE(Ui().PauseScreen->ScreenIsShow());
    // The state request is handled on the next frame, which has to work although the time scale is
    // already 0.
    Frames(1);
    EXPECT_EQ(Runtime().CurrentGameStateType, GameStateType::Pause);
    EXPECT_TRUE(Playing("ui_click"));
}

TEST_F(MenuFlowTest, BoosterUseHandler) {
    // The stock is set before InitBoosterButtons so that the button's label starts at "2".
    Player().Boosters.Set(BoosterType::BigShovel, 2);
    Player().OpenBoosters.Set(BoosterType::BigShovel, 1);
    GameScreen& screen = *Ui().GameScreen;
    screen.SetShowState(true);
    screen.InitBoosterButtons(Data().StaticData->Boosters);
    BoosterButton* bigShovel = nullptr;
    // Looks the button up by its booster type, so the test does not depend on the order of the
    // boosters in the static data.
    for (auto& button : screen.boosterButtons) {
        if (button->Data()->BoosterType == BoosterType::BigShovel) {
            bigShovel = button.Get();
        }
    }
    ASSERT_NE(bigShovel, nullptr);
    EXPECT_EQ(bigShovel->amountText->GetText(), "2");

    bigShovel->boosterButton->SimulateClick();
    EXPECT_EQ(Player().Boosters.At(BoosterType::BigShovel), 1);
    // Checked before a frame runs, while the request is still in the world. The click has taken
    // one from the stock at once, 2 to 1.
    ASSERT_EQ(World().Count<UseBoosterRequest>(), 1u);
    for (auto entity : World().GetFilter<engine::ecs::Inc<UseBoosterRequest>>()) {
        EXPECT_EQ(entity.Get<UseBoosterRequest>().Type, BoosterType::BigShovel);
    }
    EXPECT_EQ(bigShovel->amountText->GetText(), "1");
    // One is still left, so the cover must stay hidden.
    EXPECT_FALSE(bigShovel->cover->ActiveSelf());
    Frames(1);
    EXPECT_TRUE(Playing("powerup"));
}

TEST_F(MenuFlowTest, JoystickEntityFollowsTheStick) {
    size_t entities = 0;
    for (auto entity : World().GetFilter<engine::ecs::Inc<MovementHandledTag>>()) {
        ++entities;
        EXPECT_TRUE(entity.Has<JoystickInput>());
        EXPECT_TRUE(entity.Has<JoystickPointerState>());
        EXPECT_EQ(entity.Get<JoystickInput>().Direction, glm::vec2(0.0f));
        EXPECT_FALSE(entity.Get<JoystickPointerState>().IsDown);
    }
    // Exactly one entity may carry the tag, because the code below takes First() as the joystick.
    EXPECT_EQ(entities, 1u);

    // The stick screen is shown and given a frame before the automation moves the stick on it.
    Ui().OneStickControlScreen->SetShowState(true);
    Frames(1);
    Run("stick 0 1");
    Frames(2);
    engine::ecs::Entity joystick = World().GetFilter<engine::ecs::Inc<MovementHandledTag>>().First();
    EXPECT_GT(joystick.Get<JoystickInput>().Direction.y, 0.5f);
    EXPECT_TRUE(joystick.Get<JoystickPointerState>().IsDown);
    Run("release");
    Frames(2);
    // Letting go has to reset both the direction and the pointer state; the same entity is read
    // again, not a new one.
    EXPECT_EQ(joystick.Get<JoystickInput>().Direction, glm::vec2(0.0f));
    EXPECT_FALSE(joystick.Get<JoystickPointerState>().IsDown);
}

}  // namespace
}  // namespace game
