/*
 * Drives the settings screens and the pause view of the booted game by simulated taps, and checks
 * what reaches the player data, the audio mixer, the time scale and the game state. Two instances
 * of one settings class share the same player data, so many tests run over both. A tap changes
 * screens, volumes and time scale at once, while a change of game state is a request entity that
 * takes effect when a frame runs; the tests therefore check the first kind right after the tap and
 * the second after Frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/ui/Ui.h"
#include "game/data/AudioData.h"
#include "game/data/PlayerData.h"
#include "game/data/Sounds.h"
#include "game/flow/GameBootFixture.h"
#include "game/flow/GameStateComponents.h"
#include "game/flow/LevelRequests.h"
#include "game/ui/framework/ActionButton.h"
#include "game/ui/framework/GameUI.h"
#include "game/ui/gameplay/GameScreen.h"
#include "game/ui/gameplay/OneStickControlScreen.h"
#include "game/ui/menu/MainMenuScreen.h"
#include "game/ui/settings/PauseScreen.h"
#include "game/ui/settings/SettingScreen.h"

namespace game {
namespace {

// The real game scene, one frame in (the state Init applied, the main menu up).
class SettingsInGame : public GameBootFixture {
protected:
    void SetUp() override {
        GameBootFixture::SetUp();
        Frames(1);
        ui = engine->GetScene().FindObjectOfType<GameUI>();
        ASSERT_NE(ui, nullptr);
    }
    PlayerData& Player() { return *Data().PlayerData; }
    bool Playing(const std::string& clip) {
        // Held in a local so that begin and end come from the same list.
        auto voices = engine->Audio().Mixer().PlayingVoices();
        return std::any_of(voices.begin(), voices.end(), [&](const auto& v) { return v.Clip == clip; });
    }
    /// What one action played: how many sounds it started, and which are still playing afterwards (a sound
    /// played again restarts, so only its last start is heard). Whatever played before is stopped first.
    struct Played {
        // The growth of the mixer's running total, so a sound that restarts itself counts again:
        // two clicks give 2 here but one entry in Playing.
        uint64_t Starts = 0;
        std::vector<std::string> Playing;
    };
    // Stops the mixer, runs the action and compares the mixer before and after. No frame runs in
    // between, so the result holds what the action started directly.
    template <class Action>
    Played SoundsOf(Action action) {
        engine::AudioMixer& mixer = engine->Audio().Mixer();
        mixer.StopAll();
        // Read after StopAll and subtracted below, so earlier sounds drop out: a total of 7 before
        // and 9 after gives 2 starts.
        const uint64_t before = mixer.StartedCount();
        action();
        Played played{mixer.StartedCount() - before, {}};
        for (const auto& voice : mixer.PlayingVoices()) {
            played.Playing.push_back(voice.Clip);
        }
        return played;
    }
    /// The source the audio service plays the named sound through.
    engine::AudioSource& SourceOf(std::string_view name) {
        AudioData& audio = *Data().AudioData;
        for (auto* list :
             {&audio.sounds, &audio.soundtrackSounds, &audio.uiSounds, &audio.shootingLevelSounds}) {
            for (Sound& sound : *list) {
                // An entry that has the name but no source is passed over, and the search goes on
                // through the remaining lists.
                if (sound.name == name && sound.source) {
                    return *sound.source;
                }
            }
        }
        // ADD_FAILURE records the failure without leaving the function, and a reference must still
        // be returned, so another sound's source stands in and the test runs on as failed.
        ADD_FAILURE() << "no source for " << name;
        return *Data().AudioData->stackSound.source;
    }
    /// The screens of both instances, for tables.
    std::vector<std::pair<const char*, SettingScreen*>> BothSettings() {
        return {{"SettingScreen", ui->SettingScreen.Get()},
                {"SecondSettingScreen", ui->SecondSettingScreen.Get()}};
    }

    GameUI* ui = nullptr;
};

// What a switch of the settings screen touches.
struct Switch {
    const char* Name;
    engine::Ref<ActionButton> SettingScreen::*Button;
    engine::Ref<engine::ui::Slider> SettingScreen::*Slider;
    engine::Ref<engine::ui::Label> SettingScreen::*Text;
    engine::Event<float> SettingScreen::*VolumeChanged;
    bool PlayerData::*On;
    float PlayerData::*Volume;
};
const Switch kSwitches[] = {
    {"music", &SettingScreen::musicButton, &SettingScreen::musicSlider, &SettingScreen::musicStateText,
     &SettingScreen::MusicVolumeChanged, &PlayerData::IsMusicOn, &PlayerData::MusicVolume},
    {"effects", &SettingScreen::effectsButton, &SettingScreen::effectsSlider,
     &SettingScreen::effectsStateText, &SettingScreen::EffectsVolumeChanged, &PlayerData::IsEffectsOn,
     &PlayerData::EffectsVolume},
};

TEST_F(SettingsInGame, ATogglePutsTheVolumeToOneOrZeroThroughTheSlidersEventInTheSameTap) {
    for (auto [screenName, screen] : BothSettings()) {
        for (const Switch& s : kSwitches) {
            SCOPED_TRACE(std::string(screenName) + " " + s.Name);
            screen->SetShowState(true);
            // Set after the screen is shown, since showing can rewrite the volume. Starting from
            // 0.5, neither end of the range, proves that the tap itself wrote the 0.
            Player().*s.Volume = 0.5f;
            std::vector<float> raised;
            (screen->*s.VolumeChanged).Add([&](float v) { raised.push_back(v); });

            // The volume handler runs inside the toggle and plays its click before the toggle's own: two
            // clicks in one tap, of which the second restarts the first.
            const Played off = SoundsOf([&] { (screen->*s.Button)->SimulateClick(); });
            EXPECT_FALSE(Player().*s.On);
            EXPECT_EQ(Player().*s.Volume, 0.0f);
            EXPECT_EQ((screen->*s.Slider)->GetValue(), 0.0f);
            EXPECT_EQ((screen->*s.Text)->GetText(), "Off");
            EXPECT_EQ(raised, std::vector<float>{0.0f});
            EXPECT_EQ(off.Starts, 2u);
            EXPECT_EQ(off.Playing, std::vector<std::string>{"sounds/ui_click"});

            const Played on = SoundsOf([&] { (screen->*s.Button)->SimulateClick(); });
            EXPECT_TRUE(Player().*s.On);
            // The second tap goes to full volume; the 0.5 from before the first tap is not
            // restored.
            EXPECT_EQ(Player().*s.Volume, 1.0f);
            EXPECT_EQ((screen->*s.Text)->GetText(), "On");
            // The list is not cleared between the taps, so it holds both events in order, one per
            // tap. Two taps also leave the switch on, which the next pass of the loop relies on.
            EXPECT_EQ(raised, (std::vector<float>{0.0f, 1.0f}));
            EXPECT_EQ(on.Starts, 2u);
            EXPECT_EQ(on.Playing, std::vector<std::string>{"sounds/ui_click"});
        }
    }
}

TEST_F(SettingsInGame, ShowingReappliesTheVolumeOnlyWhenTheSliderIsOffItsPosition) {
    for (auto [screenName, screen] : BothSettings()) {
        for (const Switch& s : kSwitches) {
            SCOPED_TRACE(std::string(screenName) + " " + s.Name);
            // The slider is put at 0.3 silently, so no handler corrects it before the screen is
            // shown. Showing must then move it to the on position, 1, and that move overwrites the
            // stored 0.5.
            Player().*s.Volume = 0.5f;
            (screen->*s.Slider)->SetValueWithoutNotify(0.3f);

            screen->SetShowState(true);
            EXPECT_EQ(Player().*s.Volume, 1.0f);
            EXPECT_EQ((screen->*s.Slider)->GetValue(), 1.0f);

            // Already at the on position: nothing is raised, the stored volume stays.
            Player().*s.Volume = 0.5f;
            screen->SetShowState(true);
            EXPECT_EQ(Player().*s.Volume, 0.5f);
        }
    }
}

TEST_F(SettingsInGame, MovingASliderStoresThenSnapsBackToTheSwitch) {
    SettingScreen& screen = *ui->SettingScreen;
    screen.SetShowState(true);
    std::vector<float> raised;
    screen.MusicVolumeChanged.Add([&](float v) { raised.push_back(v); });

    // The screen's own listener was added before the test's, so it reacts to 0.25 first and sets
    // the slider to 1 while this notification is still running.
    screen.musicSlider->SetValue(0.25f);

    // The snap back to 1 is raised inside the notification of 0.25, so a later listener hears it first.
    EXPECT_EQ(raised, (std::vector<float>{1.0f, 0.25f}));
    // The stored volume is 1 although 0.25 is the last value the test's listener heard. A listener
    // that kept the last value it received would disagree with the slider.
    EXPECT_EQ(Player().MusicVolume, 1.0f);
    EXPECT_EQ(screen.musicSlider->GetValue(), 1.0f);
}

TEST_F(SettingsInGame, VibrationImageAndLabelFollowATapAndTheSwitchOnShow) {
    SettingScreen& screen = *ui->SettingScreen;
    screen.SetShowState(true);

    screen.vibrationButton->SimulateClick();
    EXPECT_FALSE(Player().IsVibrationOn);
    EXPECT_EQ(screen.vibrationStateImage->Sprite, screen.vibrationOffSprite);
    EXPECT_EQ(screen.vibrationStateText->GetText(), "Off");

    // Showing the screen puts both to the switch as it is now.
    Player().IsVibrationOn = true;
    // Writing the flag directly does not go through the button, so the image and label catch up
    // when the screen is shown again.
    screen.SetShowState(true);
    EXPECT_EQ(screen.vibrationStateImage->Sprite, screen.vibrationOnSprite);
    EXPECT_EQ(screen.vibrationStateText->GetText(), "On");

    // Two taps from on make a full round trip, off and on again, without showing the screen in
    // between.
    screen.vibrationButton->SimulateClick();
    EXPECT_FALSE(Player().IsVibrationOn);
    screen.vibrationButton->SimulateClick();
    EXPECT_TRUE(Player().IsVibrationOn);
    EXPECT_EQ(screen.vibrationStateImage->Sprite, screen.vibrationOnSprite);
    EXPECT_EQ(screen.vibrationStateText->GetText(), "On");
}

// Vibration switched off, the game saved and started again: both settings screens open showing "Off", the
// menu's opened through its button as the player would.
TEST_F(SettingsInGame, AfterARestartWithVibrationOffBothScreensOpenShowingOff) {
    ui->SettingScreen->SetShowState(true);
    ui->SettingScreen->vibrationButton->SimulateClick();
    ASSERT_FALSE(Player().IsVibrationOn);
    // Pausing the application gets the save written, and Boot below starts the game from it.
    engine->NotifyPause(true);
    engine->NotifyPause(false);

    Boot();
    Frames(2);
    // The old pointer belongs to the scene before the restart and must be looked up again.
    // Player() needs no such step, as it asks for the data at each call.
    ui = engine->GetScene().FindObjectOfType<GameUI>();
    ASSERT_FALSE(Player().IsVibrationOn);
    engine::Json tap = *engine->GetAutomation().Execute("tap GameUI/MainMenuScreen/SettingsButton");
    // Only an explicit false counts as a refusal; an answer without "ok" passes.
    ASSERT_NE(tap["ok"], false) << tap.dump();
    Frames(1);
    ASSERT_TRUE(ui->SettingScreen->ScreenIsShow());
    ui->SecondSettingScreen->SetShowState(true);
    for (auto [screenName, screen] : BothSettings()) {
        SCOPED_TRACE(screenName);
        EXPECT_EQ(screen->vibrationStateImage->Sprite, screen->vibrationOffSprite);
        EXPECT_EQ(screen->vibrationStateText->GetText(), "Off");
    }
}

TEST_F(SettingsInGame, EachSystemRefreshesOnlyItsOwnScreen) {
    SettingScreen& first = *ui->SettingScreen;
    SettingScreen& second = *ui->SecondSettingScreen;
    first.SetShowState(true);
    second.SetShowState(true);

    second.musicButton->SimulateClick();

    EXPECT_EQ(second.musicStateText->GetText(), "Off");
    // The flag is shared but the label is not: the first screen still says "On" after music went
    // off on the second, until it is shown again.
    EXPECT_EQ(first.musicStateText->GetText(), "On");
    first.SetShowState(true);
    EXPECT_EQ(first.musicStateText->GetText(), "Off");
}

class PauseInGame : public SettingsInGame {
protected:
    // The request is a component on a new entity, and the frame gives the game's systems the
    // chance to handle it before the caller reads the state.
    void RequestState(GameStateType state) {
        World().NewEntity().Get<SetGameStateRequest>().NewGameStateType = state;
        Frames(1);
    }
    // What the game screen's pause button does, without depending on its handler.
    void Pause() {
        ui->GameScreen->SetShowState(true);
        ui->OneStickControlScreen->SetShowState(true);
        ui->MainMenuScreen->SetShowState(false);
        engine->Time().SetTimeScale(0.0f);
        ui->PauseScreen->SetShowState(true);
        // Comes last because it runs a frame: the screens and the stopped time are in place when
        // the request is handled.
        RequestState(GameStateType::Pause);
    }
};

TEST_F(PauseInGame, ContinueReturnsToTheStateBeforeThePauseAtFullSpeed) {
    // The level must be the state when the pause begins, since continuing goes back to the state
    // before it.
    RequestState(GameStateType::Level);
    Pause();
    ASSERT_EQ(Runtime().CurrentGameStateType, GameStateType::Pause);

    ui->PauseScreen->continueButton->SimulateClick();
    EXPECT_EQ(engine->Time().TimeScale(), 1.0f);
    EXPECT_FALSE(ui->PauseScreen->ScreenIsShow());
    // The time scale and the hidden view are checked before this frame, the game state after it,
    // because the state changes by request.
    Frames(1);

    EXPECT_EQ(Runtime().CurrentGameStateType, GameStateType::Level);
    EXPECT_EQ(Runtime().PreviousGameStateType, GameStateType::Pause);
}

TEST_F(PauseInGame, ReturnButtonContinuesLikeTheContinueButton) {
    RequestState(GameStateType::Level);
    Pause();
    ui->PauseScreen->returnButton->SimulateClick();
    Frames(1);
    EXPECT_EQ(Runtime().CurrentGameStateType, GameStateType::Level);
    EXPECT_EQ(engine->Time().TimeScale(), 1.0f);
}

TEST_F(PauseInGame, LeaveTearsTheLevelDownAndEndsInTheMainMenuAtFullSpeed) {
    RequestState(GameStateType::Level);
    // The music as a level start leaves it: the menu's stopped, the level's playing.
    SourceOf(Sounds::MusicMenuSound).Stop();
    SourceOf(Sounds::MusicGameplaySound).Play();
    ASSERT_TRUE(Playing("sounds/ost"));
    ASSERT_FALSE(Playing("sounds/ost_menu"));
    Pause();
    // Pausing leaves the level's music playing; the switch to the menu's music below is therefore
    // the work of the leave button.
    ASSERT_TRUE(Playing("sounds/ost"));

    ui->PauseScreen->leaveButton->SimulateClick();

    EXPECT_EQ(engine->Time().TimeScale(), 1.0f);
    // Counted before another frame runs, while the requests made by the tap are still waiting in
    // the world.
    EXPECT_EQ(World().Count<DespawnLevelRequest>(), 1u);
    EXPECT_EQ(World().Count<StopLevelTimerRequest>(), 1u);
    EXPECT_FALSE(ui->PauseScreen->ScreenIsShow());
    EXPECT_FALSE(ui->GameScreen->ScreenIsShow());
    EXPECT_FALSE(ui->OneStickControlScreen->ScreenIsShow());
    EXPECT_TRUE(ui->MainMenuScreen->ScreenIsShow());
    EXPECT_TRUE(Playing("sounds/ost_menu"));
    EXPECT_FALSE(Playing("sounds/ost"));
    Frames(1);
    EXPECT_EQ(Runtime().CurrentGameStateType, GameStateType::MainMenu);
    // ScreenIsShow already answers false right after the tap, but the object itself is checked
    // only after these frames, which give the closing time to end.
    Frames(40);
    EXPECT_FALSE(ui->PauseScreen->GetObject().ActiveSelf());
    EXPECT_TRUE(ui->MainMenuScreen->GetObject().ActiveSelf());
}

TEST_F(PauseInGame, EscapeTapsThePauseButtonOnlyWhileALevelRunsUnpaused) {
    struct Case {
        const char* Name;
        bool GameShown;
        bool PauseShown;
        int Taps;
    };
    const Case cases[] = {
        {"level running", true, false, 1},
        {"main menu", false, false, 0},
        {"already paused", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Both screens are set outright in each case, so the pause view that the first case's tap
        // opens does not carry over.
        ui->GameScreen->SetShowState(c.GameShown);
        ui->PauseScreen->SetShowState(c.PauseShown);
        int taps = 0;
        // The count comes from a listener beside the game's own. It refers to the local taps, so
        // it must be removed before the pass ends.
        engine::EventHandle handle = ui->GameScreen->pauseButton->ClickEvent.Add([&] { ++taps; });

        engine->GetInput().InjectKey(engine::Key::Escape, true);
        Frames(1);
        // The key is released and a frame run, so that the next case begins with a fresh press.
        engine->GetInput().InjectKey(engine::Key::Escape, false);
        Frames(1);

        EXPECT_EQ(taps, c.Taps);
        ui->GameScreen->pauseButton->ClickEvent.Remove(handle);
        // The counted tap also runs the button's real handler, which stops time; the next case
        // needs full speed again.
        engine->Time().SetTimeScale(1.0f);
    }
}

// Closing a settings screen brings the game back to full speed, except the pause view's own settings while
// the game is paused: those close back onto the pause view, and only its continue button resumes.
TEST_F(PauseInGame, ClosingSettingsRestoresTimeScaleUnlessThePauseViewsSettingsCloseOnAPause) {
    struct Case {
        const char* Name;
        bool PauseViewsSettings;
        GameStateType State;
        float ScaleAfterClose;
    };
    // Time stays stopped only when both conditions hold, as in the third row. The second row has
    // the pause without the pause view's settings, the fourth those settings without the pause,
    // and both go back to 1.
    const Case cases[] = {
        {"menu settings in the menu", false, GameStateType::MainMenu, 1.0f},
        {"menu settings while paused", false, GameStateType::Pause, 1.0f},
        {"pause view's settings while paused", true, GameStateType::Pause, 0.0f},
        {"pause view's settings in a level stopped by the cheat key", true, GameStateType::Level, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SettingScreen& screen = c.PauseViewsSettings ? *ui->SecondSettingScreen : *ui->SettingScreen;
        RequestState(c.State);
        ui->PauseScreen->SetShowState(c.PauseViewsSettings);
        screen.SetShowState(true);
        // Set after the state request and the showing, just before the tap, so the scale read
        // afterwards is what closing made of 0.
        engine->Time().SetTimeScale(0.0f);

        screen.closeButton->SimulateClick();

        EXPECT_EQ(engine->Time().TimeScale(), c.ScaleAfterClose);
        EXPECT_FALSE(screen.ScreenIsShow());
        EXPECT_EQ(ui->PauseScreen->ScreenIsShow(), c.PauseViewsSettings);
        // In the third row these frames run at time scale 0, and the screen must still finish
        // closing.
        Frames(40);
        EXPECT_FALSE(screen.GetObject().ActiveSelf());
        // Checked a second time to catch a scale that changes late, while the screen is closing.
        EXPECT_EQ(engine->Time().TimeScale(), c.ScaleAfterClose);
        ui->PauseScreen->SetShowState(false);
    }
}

TEST_F(PauseInGame, AfterThePauseViewsSettingsCloseContinueResumesTheLevel) {
    RequestState(GameStateType::Level);
    Pause();
    // Goes through the real gear button, so the settings open the way the player opens them rather
    // than by SetShowState.
    engine->GetScene()
        .Find("GameUI/PauseScreen/Panel/SettingsButton")
        ->GetComponent<ActionButton>()
        ->SimulateClick();
    ASSERT_TRUE(ui->SecondSettingScreen->ScreenIsShow());
    ui->SecondSettingScreen->closeButton->SimulateClick();
    Frames(40);
    // Closing the settings leaves all three signs of the pause in place: stopped time, the pause
    // state and the visible pause view. Continue then has to undo them.
    EXPECT_EQ(engine->Time().TimeScale(), 0.0f);
    EXPECT_EQ(Runtime().CurrentGameStateType, GameStateType::Pause);
    EXPECT_TRUE(ui->PauseScreen->ScreenIsShow());

    ui->PauseScreen->continueButton->SimulateClick();
    Frames(1);
    EXPECT_EQ(engine->Time().TimeScale(), 1.0f);
    EXPECT_EQ(Runtime().CurrentGameStateType, GameStateType::Level);
}

TEST_F(PauseInGame, TheGearOfThePauseViewOpensItsSettings) {
    // No level is requested first, since this test looks at which screens are shown and not at the
    // state to return to.
    Pause();
    std::string why;
    auto* gear = engine->GetScene().Find("GameUI/PauseScreen/Panel/SettingsButton");
    ASSERT_NE(gear, nullptr);
    gear->GetComponent<ActionButton>()->SimulateClick();
    EXPECT_TRUE(ui->SecondSettingScreen->ScreenIsShow());
    EXPECT_TRUE(ui->PauseScreen->ScreenIsShow());
}

TEST_F(SettingsInGame, ScreensQueryListsEveryScreenWithItsTexts) {
    ui->PauseScreen->SetShowState(true);
    Frames(1);

    auto answer = engine->GetAutomation().Execute("get screens");
    // Stops the test before the empty answer would be dereferenced.
    ASSERT_TRUE(answer.has_value());
    const engine::Json& screens = (*answer)["screens"];
    // Comparing with the interface's own list shows that hidden screens are in the answer too, as
    // SettingScreen below is.
    ASSERT_EQ(screens.size(), ui->Screens().size());
    auto pause = std::find_if(screens.begin(), screens.end(),
                              [](const auto& s) { return s["name"] == "PauseScreen"; });
    // The end iterator must not be dereferenced, so a missing screen stops the test here.
    ASSERT_NE(pause, screens.end());
    EXPECT_EQ((*pause)["shown"], true);
    EXPECT_EQ((*pause)["active"], true);
    // Texts are keyed by the path below the screen's own object, without "GameUI/PauseScreen/" in
    // front.
    EXPECT_EQ((*pause)["texts"]["Panel/Header/Title"], "Paused");
    EXPECT_EQ((*pause)["texts"]["Panel/ContinueButton/Text"], "Continue");
    auto settings = std::find_if(screens.begin(), screens.end(),
                                 [](const auto& s) { return s["name"] == "SettingScreen"; });
    ASSERT_NE(settings, screens.end());
    EXPECT_EQ((*settings)["shown"], false);
    EXPECT_EQ((*settings)["active"], false);
    EXPECT_EQ((*answer)["loading"]["active"], false);
}

}  // namespace
}  // namespace game
