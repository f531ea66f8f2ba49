/*
 * Drives the UI of a complete engine through text commands and checks both the JSON answer and
 * what the scene then does. The fixture builds a canvas with two buttons and counts the clicks on
 * one of them. A command such as tap or stick is answered at once, while a tap takes effect when a
 * later "frames" command runs the engine, so the tests check the answer first and the outcome
 * after stepping. The last test skips the commands and injects the pointer directly to see what
 * the UI reports for a frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/runtime/Engine.h"
#include "engine/ui/Ui.h"
#include "support/EngineModules.h"

namespace engine::ui {
namespace {

// The "ui" module in a real engine: the scene service, the frame's routing and the automation verbs.
class UiModuleTest : public ::testing::Test {
protected:
    // Play covers -150..150 by -75..75 around the canvas centre and Cover sits 400 units away, so
    // the two do not overlap until a test moves Cover. Cover is created second and therefore lies
    // above Play once they do overlap.
    UiModuleTest() {
        SceneObject& canvas = engine.GetScene().CreateObject("Menu");
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<RectTransform>();
        play = &MakeButton(canvas, "Play", {0, 0});
        play->OnClick.Add([this] { ++clicks; });
        cover = &MakeButton(canvas, "Cover", {0, 400});
    }
    Button& MakeButton(SceneObject& parent, const char* name, glm::vec2 position) {
        SceneObject& o = engine.GetScene().CreateObject(name, &parent);
        auto& r = o.AddComponent<RectTransform>();
        r.AnchoredPosition = position;
        r.SizeDelta = {300, 150};
        o.AddComponent<Image>();
        return o.AddComponent<Button>();
    }
    // The result of Execute is dereferenced unchecked, so a line passed here must be one that gets
    // its answer straight away.
    Json Run(const std::string& line) { return *engine.GetAutomation().Execute(line); }

    testing_support::ModularEngine engine;
    Button* play = nullptr;
    Button* cover = nullptr;
    int clicks = 0;
};

TEST_F(UiModuleTest, ModuleServesTheScene) {
    ASSERT_NE(engine.FindModule("ui"), nullptr);
    UiSystem* ui = UiSystem::Of(engine.GetScene());
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(engine.GetScene().GetService<SpriteLibrary>(), &ui->Sprites());
}

TEST_F(UiModuleTest, TapGoesThroughTheInputInTheNextFrame) {
    Json answer = Run("tap Menu/Play");
    EXPECT_TRUE(answer["ok"].get<bool>()) << answer.dump();
    EXPECT_EQ(clicks, 0) << "fed to the input, handled by the frame";
    Run("frames 1");
    EXPECT_EQ(clicks, 1);
    // A second frame without a new tap must not repeat the click: the press and its release are
    // used up by the first one.
    Run("frames 1");
    EXPECT_EQ(clicks, 1);
}

struct RefusalCase {
    const char* Name;
    const char* Line;
    const char* Error;
};

class TapRefusals : public UiModuleTest, public ::testing::WithParamInterface<RefusalCase> {};

// The case name picks what is done to the scene before the command runs. Names without a branch,
// such as Missing, leave the scene as the fixture built it, so a new case that needs a setup needs
// a branch here too.
TEST_P(TapRefusals, NameTheReason) {
    const RefusalCase& c = GetParam();
    std::string name = c.Name;
    if (name == "Hidden") {
        play->GetObject().SetActive(false);
    } else if (name == "Covered") {
        // Cover now spans -100..200 by -55..95, which takes in Play's centre at (0, 0).
        cover->GetObject().GetComponent<RectTransform>()->SetAnchoredPosition({50, 20});
    } else if (name == "NotInteractable") {
        play->SetInteractable(false);
    } else if (name == "Transparent") {
        play->GetObject().GetComponent<Image>()->Color.a = 0;
    } else if (name == "CanvasOff") {
        // Play itself stays active here. Switching off the canvas above it must give the same
        // "hidden" answer as deactivating the button.
        engine.GetScene().Find("Menu")->GetComponent<Canvas>()->SetEnabled(false);
    }
    Json answer = Run(c.Line);
    EXPECT_FALSE(answer["ok"].get<bool>());
    // rfind with position 0 can match at the start alone, so this is a prefix test: the message
    // may go on after the expected text.
    EXPECT_EQ(answer["error"].get<std::string>().rfind(c.Error, 0), 0u) << answer.dump();
    // An accepted tap would click within one frame, so two frames without a click show that the
    // refused one fed nothing to the input.
    Run("frames 2");
    EXPECT_EQ(clicks, 0);
}

// The closing lambda makes the case name part of the test name, so names must be unique and hold
// no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, TapRefusals,
    ::testing::Values(RefusalCase{"Hidden", "tap Menu/Play", "tap Menu/Play: hidden"},
                      RefusalCase{"Covered", "tap Menu/Play", "tap Menu/Play: covered by Menu/Cover"},
                      RefusalCase{"NotInteractable", "tap Menu/Play", "tap Menu/Play: not interactable"},
                      RefusalCase{"Transparent", "tap Menu/Play", "tap Menu/Play: transparent"},
                      RefusalCase{"CanvasOff", "tap Menu/Play", "tap Menu/Play: hidden"},
                      RefusalCase{"Missing", "tap Menu/Nothing", "tap Menu/Nothing: no such object"},
                      RefusalCase{"NoPath", "tap", ""}),
    [](const auto& info) { return std::string(info.param.Name); });

// The tap names the label, which has no click handler of its own. The click has to reach the
// button that is its parent.
TEST_F(UiModuleTest, TapOfALabelOnAButtonClicksTheButton) {
    SceneObject& text = engine.GetScene().CreateObject("Text", &play->GetObject());
    text.AddComponent<RectTransform>().SizeDelta = {100, 50};
    text.AddComponent<Label>().Text = "Play";
    EXPECT_TRUE(Run("tap Menu/Play/Text")["ok"].get<bool>());
    Run("frames 1");
    EXPECT_EQ(clicks, 1);
    std::string why;
    // Loose is created without a parent, so no canvas is found above it and CanTap gives that as
    // the reason.
    EXPECT_FALSE(UiSystem::Of(engine.GetScene())->CanTap(engine.GetScene().CreateObject("Loose"), &why));
    EXPECT_EQ(why, "not under a canvas");
}

TEST_F(UiModuleTest, StickHoldsTheJoystickUntilRelease) {
    EXPECT_FALSE(Run("stick 1 0")["ok"].get<bool>()) << "no joystick yet";
    SceneObject& area = engine.GetScene().CreateObject("Stick", engine.GetScene().Find("Menu"));
    area.AddComponent<RectTransform>();
    Joystick& stick = area.AddComponent<Joystick>();
    Json answer = Run("stick 0 -1");
    EXPECT_TRUE(answer["ok"].get<bool>()) << answer.dump();
    // No further command arrives during these frames, so the direction must persist by itself and
    // not just for the frame after the command.
    Run("frames 3");
    EXPECT_EQ(stick.Direction(), glm::vec2(0, -1));
    EXPECT_TRUE(Run("release")["released"].get<bool>());
    EXPECT_EQ(stick.Direction(), glm::vec2(0.0f));
}

// The stick is a unit disc: what is not a finite number is refused and leaves the stick as it was; a longer
// direction, however long, is scaled onto the disc and keeps its heading.
TEST_F(UiModuleTest, StickRefusesWhatIsNotFiniteAndScalesLongDirectionsOntoTheUnitDisc) {
    SceneObject& area = engine.GetScene().CreateObject("Stick", engine.GetScene().Find("Menu"));
    area.AddComponent<RectTransform>();
    Joystick& stick = area.AddComponent<Joystick>();
    struct Case {
        const char* Line;
        bool Ok;
        glm::vec2 Direction;  // held, for the accepted ones
    };
    // Each component of a unit vector along a diagonal: sqrt(0.5) is about 0.7071.
    const float half = std::sqrt(0.5f);
    // The limits of both number types are tried. 1e400 exceeds even a double and is refused; 1e308
    // fits a double but not a float; 1e38 fits a float but its square does not; 1e-300 becomes 0
    // as a float. Of the ordinary ones, (3, -4) has length 5 and becomes (0.6, -0.8), while (0.3,
    // 0.4) has length 0.5 and stays as it is.
    const Case cases[] = {{"stick nan 0", false, {}},
                          {"stick 0 nan", false, {}},
                          {"stick inf 0", false, {}},
                          {"stick 0 -inf", false, {}},
                          {"stick 1e400 0", false, {}},
                          {"stick 1e308 1e308", true, {half, half}},
                          {"stick -1e308 1e308", true, {-half, half}},
                          {"stick 1e38 1e38", true, {half, half}},
                          {"stick -1e308 0", true, {-1, 0}},
                          {"stick 0 1e-300", true, {0, 0}},
                          {"stick 3 -4", true, {0.6f, -0.8f}},
                          {"stick 0.3 0.4", true, {0.3f, 0.4f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        // Every case starts from a stick held at (0, 1), so a refused line can be told from one
        // that reset the stick to zero.
        ASSERT_TRUE(Run("stick 0 1")["ok"].get<bool>());
        Json answer = Run(c.Line);
        EXPECT_EQ(answer["ok"].get<bool>(), c.Ok) << answer.dump();
        Run("frames 1");
        const glm::vec2 expected = c.Ok ? c.Direction : glm::vec2(0, 1);
        EXPECT_NEAR(stick.Direction().x, expected.x, 1e-5f);
        EXPECT_NEAR(stick.Direction().y, expected.y, 1e-5f);
        if (c.Ok) {
            // The answer must carry the direction after scaling, and as numbers, since the reads
            // below convert it to float.
            ASSERT_TRUE(answer["direction"][0].is_number() && answer["direction"][1].is_number())
                << answer.dump();
            EXPECT_NEAR(answer["direction"][0].get<float>(), expected.x, 1e-5f);
            EXPECT_NEAR(answer["direction"][1].get<float>(), expected.y, 1e-5f);
        }
    }
}

TEST_F(UiModuleTest, PointerOverUiIsReportedForTheFrame) {
    UiSystem& ui = *UiSystem::Of(engine.GetScene());
    glm::vec2 centre = play->GetObject().GetComponent<RectTransform>()->ScreenCenter();
    engine.GetInput().InjectPointer(centre, true);
    engine.Frame(1.0 / 60);
    EXPECT_TRUE(ui.PointerOverUi());
    EXPECT_TRUE(ui.PointerTakenByUi());
    // The pointer is let go near the window's corner, away from both buttons. A press on Play that
    // ends elsewhere must not count as a click.
    engine.GetInput().InjectPointer({5, 5}, false);
    engine.Frame(1.0 / 60);
    EXPECT_FALSE(ui.PointerOverUi());
    EXPECT_EQ(clicks, 0) << "released off the button";
}

}  // namespace
}  // namespace engine::ui
