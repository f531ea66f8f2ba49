/*
 * Checks the UI framework's buttons, the links that open and close a screen by a click, and the
 * sliding panel. Each test builds its objects in a small scene, clicks or moves them directly, and
 * steps frames where an animation or tween needs time. Wiring order matters: the link components
 * subscribe when their object is first activated, so their fields are filled while it is inactive.
 * The panel tests share one panel with a start at y 100 and an end at y 400.
 */
#include <gtest/gtest.h>

#include "FrameworkTestScene.h"
#include "game/ui/framework/ActionButtonWithText.h"
#include "game/ui/framework/DisableScreenByBackgroundClick.h"
#include "game/ui/framework/MovablePanel.h"
#include "game/ui/framework/ShowScreenByButtonClick.h"

namespace game {
namespace {

using testing::CountingScreen;

class ActionButtons : public testing::FrameworkScene {};

TEST_F(ActionButtons, EveryWayOfClickingRaisesTheEventAndPlaysTheClick) {
    struct Case {
        const char* Name;
        void (*Click)(ActionButton&);
    };
    // One click enters through the engine's button, the other calls the ActionButton directly;
    // both must end in the same event and animation.
    const Case cases[] = {
        {"engine button", [](ActionButton& b) { b.GetObject().GetComponent<engine::ui::Button>()->Click(); }},
        {"simulated", [](ActionButton& b) { b.SimulateClick(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ActionButton& button = MakeButton(c.Name);
        std::vector<int> calls;
        // The two listeners push different numbers, so the comparison proves their order as well
        // as that each ran once.
        button.ClickEvent.Add([&] { calls.push_back(1); });
        button.ClickEvent.Add([&] { calls.push_back(2); });

        c.Click(button);
        // The animator gets a frame to enter the click state before its name is read.
        Frames(1);

        EXPECT_EQ(calls, (std::vector<int>{1, 2}));
        EXPECT_EQ(button.Animator->CurrentStateName(), "Click");
    }
}

TEST_F(ActionButtons, AButtonThatIsNotInteractableDoesNotClick) {
    ActionButton& button = MakeButton();
    int clicks = 0;
    button.ClickEvent.Add([&] { ++clicks; });
    button.SetInteractable(false);
    // Clicks the engine's button, the one SetInteractable has switched off, so the click must stop
    // there.
    button.GetObject().GetComponent<engine::ui::Button>()->Click();
    EXPECT_EQ(clicks, 0);
}

TEST_F(ActionButtons, RemoveAllListenersKeepsTheClickAnimation) {
    ActionButton& button = MakeButton();
    int clicks = 0;
    button.ClickEvent.Add([&] { ++clicks; });

    button.RemoveAllListeners();
    button.SimulateClick();
    Frames(1);

    EXPECT_EQ(clicks, 0);
    // The listener that remains is the button's own, which plays the click animation.
    EXPECT_EQ(button.ClickEvent.Count(), 1u);
    EXPECT_EQ(button.Animator->CurrentStateName(), "Click");
}

TEST_F(ActionButtons, SetInteractableFetchesAButtonAddedAfterTheActionButton) {
    engine::SceneObject& object = Scene().CreateObject("Late");
    object.AddComponent<engine::ui::RectTransform>();
    // Added before the engine button, so there is none to find yet; SetInteractable has to look it
    // up when called.
    ActionButton& action = object.AddComponent<ActionButton>();
    auto& canvasButton = object.AddComponent<engine::ui::Button>();

    action.SetInteractable(false);

    EXPECT_FALSE(canvasButton.Interactable);

    // Without an engine button there is nothing to switch, and nothing breaks.
    engine::SceneObject& plain = Scene().CreateObject("Plain");
    plain.AddComponent<engine::ui::RectTransform>();
    plain.AddComponent<ActionButton>().SetInteractable(false);
}

TEST_F(ActionButtons, ButtonWithTextTintsItsLabelsByState) {
    auto& button = MakeButton<ActionButtonWithText>("WithText");
    button.textEnabledColor = engine::Color(1, 1, 1, 1);
    button.textDisabledColor = engine::Color(0.5f, 0.5f, 0.5f, 1);
    for (const char* name : {"A", "B"}) {
        auto& label = Scene().CreateObject(name, &button.GetObject()).AddComponent<engine::ui::Label>();
        button.texts.emplace_back(&label);
    }
    auto& canvasButton = *button.GetObject().GetComponent<engine::ui::Button>();

    // Going off, on and off again covers the change in both directions, so a tint that is applied
    // once and never restored fails.
    for (bool interactable : {false, true, false}) {
        SCOPED_TRACE(interactable);
        button.SetInteractable(interactable);
        EXPECT_EQ(canvasButton.Interactable, interactable);
        for (const auto& label : button.texts) {
            EXPECT_EQ(label->Color, interactable ? button.textEnabledColor : button.textDisabledColor);
        }
    }
}

TEST_F(ActionButtons, BackgroundAndOpenButtonsHideAndShowTheirScreen) {
    CountingScreen& popup = MakeScreen("Popup");
    popup.Init();
    popup.GetObject().SetActive(false);
    ActionButton& open = MakeButton("Open");
    ActionButton& background = MakeButton("Background");
    engine::SceneObject& links = Scene().CreateObject("Links");
    // Kept inactive so that the components do not subscribe before their button and screen are
    // set.
    links.SetActive(false);
    auto& show = links.AddComponent<ShowScreenByButtonClick>();
    show.button = engine::Ref<ActionButton>(&open);
    show.screen = engine::Ref<BaseScreen>(&popup);
    auto& close = links.AddComponent<DisableScreenByBackgroundClick>();
    close.button = engine::Ref<ActionButton>(&background);
    close.screen = engine::Ref<BaseScreen>(&popup);
    links.SetActive(true);  // created: both subscribe

    open.SimulateClick();
    EXPECT_TRUE(popup.ScreenIsShow());
    EXPECT_TRUE(popup.GetObject().ActiveSelf());
    // Lets the opening finish before the popup is closed.
    Frames(40);

    background.SimulateClick();
    // The shown flag drops within the click, while the object gets 40 frames for its hiding before
    // it must be inactive.
    EXPECT_FALSE(popup.ScreenIsShow());
    EXPECT_EQ(popup.Shows, 1);
    EXPECT_EQ(popup.Hides, 1);
    Frames(40);
    EXPECT_FALSE(popup.GetObject().ActiveSelf());
}

class MovablePanels : public testing::FrameworkScene {
protected:
    void SetUp() override {
        FrameworkScene::SetUp();
        panel.Panel = engine::Ref<engine::Transform>(&Scene().CreateObject("Panel").GetTransform());
        auto& start = Scene().CreateObject("Start").GetTransform();
        auto& end = Scene().CreateObject("End").GetTransform();
        start.SetPosition({0, 100, 0});
        end.SetPosition({0, 400, 0});
        panel.StartPoint = engine::Ref<engine::Transform>(&start);
        panel.EndPoint = engine::Ref<engine::Transform>(&end);
        // At 60 frames a second 0.25 s is 15 frames, so 6 frames land in mid-move and 18 are past
        // the end.
        panel.SetTime(0.25f);
    }
    float PanelY() const { return panel.Panel->Position().y; }

    MovablePanel panel;
};

TEST_F(MovablePanels, MovesToEitherPointInItsTime) {
    panel.InstantMoveToStart();
    EXPECT_FLOAT_EQ(PanelY(), 100);

    panel.MoveToEnd();
    Frames(6);
    EXPECT_GT(PanelY(), 100);
    EXPECT_LT(PanelY(), 400);
    // Makes 18 frames in all, so the panel must have stopped exactly on the end point.
    Frames(12);
    EXPECT_FLOAT_EQ(PanelY(), 400);

    panel.MoveToStart();
    Frames(18);
    EXPECT_FLOAT_EQ(PanelY(), 100);
}

TEST_F(MovablePanels, ANewMoveRewindsTheOneStillRunning) {
    panel.InstantMoveToStart();
    panel.MoveToEnd();
    Frames(6);

    // The rewind puts the panel back where the running move began, then the new move starts from there.
    panel.MoveToStart();
    // No frame has run since the call, so MoveToStart itself must do the rewind.
    EXPECT_FLOAT_EQ(PanelY(), 100);
    EXPECT_EQ(engine->Tweens().ActiveCount(), 1u) << "the superseded move is dropped";
    // The rewound position and the target are both 100, so a leftover of the old move would show
    // as a higher y.
    Frames(18);
    EXPECT_FLOAT_EQ(PanelY(), 100);
}

}  // namespace
}  // namespace game
