#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Canvas.h"
#include "game/core/MonoProviders.h"
#include "game/data/PlayerData.h"
#include "game/flow/GameBootFixture.h"
#include "game/ui/framework/ActionButton.h"
#include "game/ui/framework/GameUI.h"
#include "game/ui/framework/TutorialBaseScreen.h"
#include "game/ui/results/LevelCompleteScreen.h"
#include "game/ui/tutorial/TutorialQuery.h"
#include "game/ui/tutorial/TutorialRequests.h"

namespace game {
namespace {

// The real game from a fresh save, played through the automation route as a player would: taps on what is
// on show, the stick, and the tutorial's own answer to see what it teaches.
class Tutorial : public GameBootFixture {
protected:
    void SetUp() override {
        GameBootFixture::SetUp();
        Frames(30);
    }

    engine::Json Run(const std::string& line) {
        engine::Json answer = *engine->GetAutomation().Execute(line);
        EXPECT_NE(answer.value("ok", true), false) << line << ": " << answer.dump();
        return answer;
    }
    engine::Json State() { return Run("get tutorial"); }
    PlayerData& Player() { return *Data().PlayerData; }
    GameUI& Ui() { return *engine->GetScene().FindObjectOfType<GameUI>(); }

    // Quits with the save written, changes it as given, and starts the game again from it.
    template <class Edit>
    void RestartFromSave(Edit edit) {
        Run("pause");
        engine.reset();
        nlohmann::ordered_json save = nlohmann::ordered_json::parse(std::ifstream(SavePath()));
        edit(save);
        std::ofstream(SavePath()) << save.dump();
        Boot();
        Frames(30);
    }
    // A fresh save, and the game started on it.
    void RestartFresh() {
        engine.reset();
        std::filesystem::remove_all(folder);
        Boot();
        Frames(30);
    }

    // PLAY from the menu, then the frames of the level's set-up, until digging is enabled.
    void PlayLevel() {
        Run("tap GameUI/MainMenuScreen/PlayButton");
        for (int frame = 0; frame < 600 && !Runtime().IsReadyToDig; ++frame) {
            Frames(1);
        }
        ASSERT_TRUE(Runtime().IsReadyToDig) << "the level never got ready";
        Frames(1);
    }

    // The steps whose hint screen shows, by their names.
    std::vector<std::string> Shown() { return State()["shown"].get<std::vector<std::string>>(); }

    // The answer's element of a step.
    engine::Json Element(const std::string& step) {
        const engine::Json state = State();
        for (const engine::Json& element : state["elements"]) {
            if (element["step"] == step) {
                return element;
            }
        }
        ADD_FAILURE() << "no tutorial element for " << step;
        return {};
    }

    // Steers the shovel round a small circle over the needed item nearest to it until some item is dug out.
    bool DigOutAnItem(int maxFrames) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            const engine::Json items = Run("get items")["items"];
            const engine::Json shovel = Run("get shovel");
            const glm::vec2 at{shovel["position"][0].get<float>(), shovel["position"][2].get<float>()};
            const engine::Json* target = nullptr;
            float nearest = 1e9f;
            for (const engine::Json& item : items) {
                if (item["found"].get<bool>()) {
                    Run("release");
                    return true;
                }
                const glm::vec2 p{item["position"][0].get<float>(), item["position"][2].get<float>()};
                if (item["needed"].get<bool>() && glm::length(p - at) < nearest) {
                    nearest = glm::length(p - at);
                    target = &item;
                }
            }
            if (!target) {
                return false;
            }
            const float angle = static_cast<float>(frame) * 0.08f;
            const glm::vec2 goal =
                glm::vec2{(*target)["position"][0].get<float>(), (*target)["position"][2].get<float>()} +
                0.35f * glm::vec2{std::cos(angle), std::sin(angle)};
            glm::vec2 toward = goal - at;
            toward = glm::length(toward) > 1e-3f ? glm::normalize(toward) : glm::vec2{1.0f, 0.0f};
            Run("stick " + std::to_string(toward.x) + " " + std::to_string(toward.y));
            Frames(1);
        }
        Run("release");
        return false;
    }

    // Every needed item arrives at its counter (as if dug out), so the level completes.
    void CompleteTheLevel() {
        const engine::Json needed = Run("get level")["neededItems"];
        for (const auto& [item, missing] : needed.items()) {
            for (int i = 0; i < missing.get<int>(); ++i) {
                Run("arrive " + item);
            }
        }
        for (int frame = 0; frame < 300 && !Ui().LevelCompleteScreen->ScreenIsShow(); ++frame) {
            Frames(1);
        }
        ASSERT_TRUE(Ui().LevelCompleteScreen->ScreenIsShow());
        Frames(60);
    }
};

TEST_F(Tutorial, AFreshSaveTeachesMovingThenDiggingThenABoosterOnTheNextLevel) {
    EXPECT_EQ(State()["current"], "None");
    PlayLevel();

    // Moving: its hint, the hand over the stick, the stick's element lifted above the interface.
    engine::Json state = State();
    EXPECT_EQ(state["current"], "Movement");
    EXPECT_EQ(Shown(), std::vector<std::string>{"Movement"});
    engine::Json movement = Element("Movement");
    EXPECT_TRUE(movement["hand"]["active"].get<bool>());
    EXPECT_TRUE(movement["lifted"].get<bool>());
    EXPECT_EQ(movement["canvas"]["sortingOrder"], 10);
    EXPECT_TRUE(movement["canvas"]["overrideSorting"].get<bool>());
    EXPECT_EQ(state["timeScale"], 1.0) << "moving does not freeze the game";
    ASSERT_TRUE(state["highlighted"].is_object());
    EXPECT_EQ(state["highlighted"]["step"], "Movement");
    EXPECT_TRUE(state["highlighted"]["tap"].is_null()) << "reached through the stick, not by a tap";
    EXPECT_EQ(state["highlighted"]["joystick"], "GameUI/OneStickControlScreen/TouchArea");
    EXPECT_FALSE(Element("Booster")["lifted"].get<bool>()) << "no booster lesson in the first level";

    // The first touch of the stick finishes it; digging is taught from the next run.
    Run("stick 0 1");
    EXPECT_TRUE(Player().TutrorialStates.At(TutorialStep::Movement)) << "finished on the touch itself";
    movement = Element("Movement");
    EXPECT_FALSE(movement["hand"]["active"].get<bool>());
    EXPECT_FALSE(movement["lifted"].get<bool>());
    EXPECT_EQ(movement["canvas"]["sortingOrder"], 0);
    EXPECT_FALSE(movement["canvas"]["overrideSorting"].get<bool>());
    EXPECT_TRUE(State()["highlighted"].is_null());
    Frames(1);
    EXPECT_EQ(State()["current"], "DigIt");
    EXPECT_EQ(Shown(), std::vector<std::string>{"DigIt"});

    // The first item dug out finishes digging; nothing chains on from it.
    ASSERT_TRUE(DigOutAnItem(60 * 60)) << "no item came out in a minute of digging";
    Frames(2);
    EXPECT_TRUE(Player().TutrorialStates.At(TutorialStep::DigIt));
    EXPECT_EQ(Shown(), std::vector<std::string>{});
    EXPECT_FALSE(Player().TutrorialStates.At(TutorialStep::Booster));
    EXPECT_EQ(State()["current"], "DigIt");

    // The next level's set-up starts the booster lesson: the game freezes on the highlighted button, and a
    // tap on it (as a player would: the hint covers everything else) lets the game run again.
    CompleteTheLevel();
    Run("tap GameUI/LevelCompleteScreen/Panel/NextLevelButton");
    for (int frame = 0; frame < 600 && State()["current"] != "Booster"; ++frame) {
        Frames(1);
    }
    state = State();
    ASSERT_EQ(state["current"], "Booster");
    EXPECT_EQ(Shown(), std::vector<std::string>{"Booster"});
    EXPECT_EQ(state["timeScale"], 0.0);
    engine::Json booster = Element("Booster");
    EXPECT_TRUE(booster["hand"]["active"].get<bool>());
    EXPECT_TRUE(booster["lifted"].get<bool>());
    EXPECT_EQ(booster["canvas"]["sortingOrder"], 10);
    ASSERT_TRUE(state["highlighted"].is_object());
    const std::string button = state["highlighted"]["tap"].get<std::string>();
    EXPECT_EQ(button, "GameUI/GameScreen/BoosterButtons/BoosterButton0/Button");
    const engine::Json pause = *engine->GetAutomation().Execute("tap GameUI/GameScreen/TopBar/PauseButton");
    EXPECT_EQ(pause["ok"], false) << "the hint covers the rest of the screen";
    const int bigShovels = Player().Boosters.At(BoosterType::BigShovel);
    ASSERT_GT(bigShovels, 0) << "the first level's reward";

    Run("tap " + button);
    Frames(1);
    state = State();
    EXPECT_EQ(state["timeScale"], 1.0);
    EXPECT_TRUE(Player().TutrorialStates.At(TutorialStep::Booster));
    EXPECT_EQ(Shown(), std::vector<std::string>{});
    booster = Element("Booster");
    EXPECT_FALSE(booster["hand"]["active"].get<bool>());
    EXPECT_FALSE(booster["lifted"].get<bool>());
    EXPECT_EQ(booster["canvas"]["sortingOrder"], 0);
    EXPECT_FALSE(booster["canvas"]["overrideSorting"].get<bool>());
    EXPECT_EQ(Player().Boosters.At(BoosterType::BigShovel), bigShovels - 1) << "the tap fired the booster";
    Frames(5);
    EXPECT_EQ(State()["current"], "Booster") << "nothing after the last step";
}

TEST_F(Tutorial, ASaveWithMovementDoneStartsOnlyTheBoosterOnTheSecondLevel) {
    // The player moved in the first level, quit before digging anything out, and completed it later.
    RestartFromSave([](nlohmann::ordered_json& save) {
        save["LevelIdx"] = 1;
        save["EventLevelIdx"] = 1;
        save["CurrentTutorialStep"] = 1;
        save["TutrorialStates"]["valueData"] = {false, true, false, false};
        save["Boosters"]["valueData"][0] = 1;
        save["OpenBoosters"]["valueData"][0] = 1;
    });

    PlayLevel();
    engine::Json state = State();
    EXPECT_EQ(state["current"], "Booster");
    EXPECT_EQ(Shown(), std::vector<std::string>{"Booster"}) << "no hint for moving or digging";
    EXPECT_EQ(state["timeScale"], 0.0);
    EXPECT_TRUE(Element("Booster")["lifted"].get<bool>());
    EXPECT_FALSE(Element("Movement")["lifted"].get<bool>());
    EXPECT_FALSE(Element("Movement")["hand"]["active"].get<bool>());
    EXPECT_FALSE(Player().TutrorialStates.At(TutorialStep::DigIt));
}

// Every start of a button step wires the button once more, and each tap lets go of one wiring: a step started
// twice finishes twice on one touch (two chain checks, two starts of the next step), and after it the button
// keeps only its own click animation.
TEST_F(Tutorial, AStepStartedTwiceFinishesTwiceOnOneTouchAndLetsGoOfItsButton) {
    PlayLevel();
    World().NewEntity().Get<StartTutorialRequest>().TutorialStep = TutorialStep::Movement;
    Frames(1);
    const ActionButton& button = *engine->GetScene()
                                      .Find("GameUI/OneStickControlScreen/MovementTutorial/TutorialButton")
                                      ->GetComponent<ActionButton>();
    EXPECT_EQ(button.ClickEvent.Count(), 3u) << "its click animation and two finishers";

    Run("stick -1 0");
    EXPECT_EQ(button.ClickEvent.Count(), 1u);
    int digStarts = 0;
    for (engine::ecs::Entity e : World().GetFilter<engine::ecs::Inc<StartTutorialRequest>>()) {
        digStarts += e.Get<StartTutorialRequest>().TutorialStep == TutorialStep::DigIt ? 1 : 0;
    }
    EXPECT_EQ(digStarts, 2);
    Frames(1);
    EXPECT_EQ(Shown(), std::vector<std::string>{"DigIt"});

    // Later touches still click the button, which then only plays its animation.
    Run("release");
    Frames(1);
    Run("stick 1 0");
    Frames(1);
    EXPECT_EQ(Shown(), std::vector<std::string>{"DigIt"});
    EXPECT_EQ(State()["current"], "DigIt");
}

// A lifted canvas stays lifted when its object is switched off and on; once lowered, it comes back at the
// order its provider was authored with.
TEST_F(Tutorial, ALiftedButtonStaysLiftedThroughADisableAndEnable) {
    RestartFromSave([](nlohmann::ordered_json& save) {
        save["EventLevelIdx"] = 1;
        save["TutrorialStates"]["valueData"] = {false, true, true, false};
        save["Boosters"]["valueData"][0] = 1;
        save["OpenBoosters"]["valueData"][0] = 1;
    });
    PlayLevel();
    ASSERT_TRUE(Element("Booster")["lifted"].get<bool>());

    engine::SceneObject& button = *engine->GetScene().Find("GameUI/GameScreen/BoosterButtons/BoosterButton0");
    auto* canvas = button.GetComponent<engine::ui::Canvas>();
    ASSERT_NE(canvas, nullptr);
    // Something else drops the override while the object is off; enabling puts the lift back.
    button.SetActive(false);
    canvas->OverrideSorting = false;
    canvas->SortingOrder = 3;
    button.SetActive(true);
    EXPECT_TRUE(canvas->OverrideSorting);
    EXPECT_EQ(canvas->SortingOrder, 10);

    const engine::Json highlighted = State()["highlighted"];
    ASSERT_TRUE(highlighted["tap"].is_string()) << highlighted.dump();
    Run("tap " + highlighted["tap"].get<std::string>());
    Frames(1);
    ASSERT_FALSE(Element("Booster")["lifted"].get<bool>());
    canvas->SortingOrder = 7;
    button.SetActive(false);
    button.SetActive(true);
    EXPECT_FALSE(canvas->OverrideSorting);
    EXPECT_EQ(canvas->SortingOrder, 0);
}

// Finishing every step by the cheat, however it is called, hides every hint in the frame the requests are
// handled; the chain check then starts the step after the current one again, as the chain says.
TEST_F(Tutorial, CompleteAllTutorialsHidesEveryHintInItsFrame) {
    struct Case {
        const char* Name;
        const char* Command;
    };
    const Case cases[] = {
        {"console action", "cheat CompleteAllTutorials"},
        {"key T", "key T press"},
        {"key J", "key J press"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        RestartFresh();
        // The second level with nothing learnt yet: both set-up lessons run at once.
        Player().EventLevelIdx = 1;
        Player().Boosters.At(BoosterType::BigShovel) = 1;
        Player().OpenBoosters.At(BoosterType::BigShovel) = 1;
        PlayLevel();
        ASSERT_EQ(Shown(), (std::vector<std::string>{"Movement", "Booster"}));
        EXPECT_EQ(State()["current"], "Movement") << "the last one started";

        Run(c.Command);
        // A key is read by the cheat system in the next frame, the console action at once.
        const bool key = std::string(c.Command).starts_with("key");
        Frames(key ? 2 : 1);
        EXPECT_EQ(Shown(), std::vector<std::string>{});
        for (const auto& [step, done] : Player().TutrorialStates) {
            EXPECT_TRUE(done) << static_cast<int>(step);
        }
        for (const auto& [step, screen] : Ui().TutorialsScreens) {
            EXPECT_FALSE(screen->ScreenIsShow()) << static_cast<int>(step);
        }
        // Finished by request, the elements stay as they were: still lifted, the game still frozen.
        EXPECT_TRUE(Element("Booster")["lifted"].get<bool>());
        EXPECT_EQ(State()["timeScale"], 0.0);
        // Moving chains on into digging, but digging is finished too: its hint would stay up for good, as no
        // dig-out finishes a finished step again.
        Frames(1);
        EXPECT_EQ(Shown(), std::vector<std::string>{}) << "a finished step does not start again";
    }
}

// A retried first level whose player never touched the stick: the set-up asks for the moving lesson again,
// and a touch the moment the level comes up finishes it before that request is handled. The lesson stays
// finished, its hint and its lifted layer gone, and digging comes next.
TEST_F(Tutorial, ATouchBeforeTheRetriedLevelsRequestKeepsMovingFinished) {
    PlayLevel();
    ASSERT_EQ(Shown(), std::vector<std::string>{"Movement"});
    World().NewEntity().Get<StartTutorialRequest>().TutorialStep = TutorialStep::Movement;
    engine->GetScene()
        .Find("GameUI/OneStickControlScreen/MovementTutorial/TutorialButton")
        ->GetComponent<ActionButton>()
        ->SimulateClick();
    Frames(2);
    EXPECT_TRUE(Player().TutrorialStates.At(TutorialStep::Movement));
    EXPECT_EQ(Shown(), std::vector<std::string>{"DigIt"});
    EXPECT_FALSE(Element("Movement")["lifted"].get<bool>());
    EXPECT_EQ(State()["current"], "DigIt");
}

// A lesson's lifted layer draws above the game, but not above what can come up over a running level while it
// shows: the pause panel and its settings, both result screens and the loading cover sort above it (a player
// who pauses or runs out of time during the moving lesson saw the glove over the panel).
TEST_F(Tutorial, PopupsOverALevelDrawAboveALiftedLesson) {
    PlayLevel();
    ASSERT_TRUE(Element("Movement")["lifted"].get<bool>());
    for (const char* path : {"GameUI/PauseScreen", "GameUI/SecondSettingScreen", "GameUI/LevelCompleteScreen",
                             "GameUI/LevelFailedScreen", "GameUI/LoadingScreen"}) {
        SCOPED_TRACE(path);
        const engine::SceneObject* screen = engine->GetScene().Find(path);
        ASSERT_NE(screen, nullptr);
        const auto* canvas = screen->GetComponent<engine::ui::Canvas>();
        ASSERT_NE(canvas, nullptr);
        EXPECT_TRUE(canvas->OverrideSorting);
        EXPECT_GT(canvas->SortingOrder, TutorialMonoProvider::kLiftedSortingOrder);
    }
}

// The hint screens come from the content's table, one per step.
TEST_F(Tutorial, EveryStepHasItsHintScreen) {
    const auto& screens = Ui().TutorialsScreens;
    for (TutorialStep step : {TutorialStep::Movement, TutorialStep::DigIt, TutorialStep::Booster}) {
        const auto* screen = screens.Find(step);
        ASSERT_NE(screen, nullptr) << static_cast<int>(step);
        ASSERT_TRUE(*screen) << static_cast<int>(step);
        EXPECT_FALSE((*screen)->ScreenIsShow());
    }
    EXPECT_EQ(screens.Find(TutorialStep::None), nullptr);
}

}  // namespace
}  // namespace game
