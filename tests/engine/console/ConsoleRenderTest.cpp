#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/console/Console.h"
#include "engine/platform/WindowedLoop.h"
#include "engine/render/Render.h"
#include "engine/runtime/Engine.h"
#include "support/EngineModules.h"
#include "support/LogCapture.h"

namespace engine::console {
namespace {

const Color kClear = Color::FromHex(0x1E3A5F);

// An engine with a camera and an offscreen window session (540×960), skipped where no GL ES context can be
// made; the console holds one option that counts its runs.
class ConsoleRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine.GetScene().CreateObject("Camera").AddComponent<Camera>().ClearColor = kClear;
        console = engine.GetScene().GetService<DebugConsole>();
        ASSERT_NE(console, nullptr);
        options->AddOption("CheatGetMoney", "Cheats", 0, [this] { ++runs; });
        options->AddOption("TimeScale_Three", "Time", 0, [] {});
        console->AddContainer(options);
        OpenSession();
    }
    void OpenSession() {
        WindowOptions window;
        window.Offscreen = true;
        window.Vsync = false;
        std::string error;
        session = WindowSession::Open(engine, window, &error);
        if (!session) {
            GTEST_SKIP() << "no offscreen GL ES context: " << error;
        }
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.Frame(1.0 / 60.0);
        }
    }
    Json Get() { return *engine.GetAutomation().Execute("get console"); }
    // The centre of the option's button on screen, from `get console`.
    glm::vec2 ButtonCentre(const std::string& name) {
        const Json answer = Get();
        for (const auto& o : answer["options"]) {
            if (o["name"] == name && o.contains("button")) {
                const Json& b = o["button"];
                return {b["x"].get<float>() + b["width"].get<float>() / 2,
                        b["y"].get<float>() + b["height"].get<float>() / 2};
            }
        }
        ADD_FAILURE() << "no button for " << name << ": " << answer.dump();
        return {0, 0};
    }
    // Share of the sampled pixels of a window-pixel rectangle that differ from the clear colour.
    double ChangedShare(const Image& frame, Rect area) {
        glm::ivec4 clear(ToBytes(kClear));
        int changed = 0, total = 0;
        for (int y = static_cast<int>(area.Y); y < area.Y + area.Height; y += 4) {
            for (int x = static_cast<int>(area.X); x < area.X + area.Width; x += 4) {
                glm::ivec4 p(frame.At(x, y));
                changed += std::abs(p.x - clear.x) + std::abs(p.y - clear.y) + std::abs(p.z - clear.z) > 12;
                ++total;
            }
        }
        return total ? static_cast<double>(changed) / total : 0.0;
    }
    Image Picture() { return session->GetRenderer().ReadFrame(); }

    testing_support::ModularEngine engine;
    DebugConsole* console = nullptr;
    std::shared_ptr<OptionsContainer> options = std::make_shared<OptionsContainer>();
    std::unique_ptr<WindowSession> session;
    int runs = 0;
};

const Rect kPanelArea{40, 80, 460, 500};   // well inside the panel on a 540×960 window
const Rect kBelowPanel{0, 780, 540, 180};  // the game stays visible under it

TEST_F(ConsoleRenderTest, TheOpenPanelDrawsOverTheGameAndGoesWhenClosed) {
    Frames(2);
    Image closed = Picture();
    EXPECT_LT(ChangedShare(closed, kPanelArea), 0.01) << "closed: nothing drawn";
    EXPECT_EQ(Get()["drawn"], false);

    console->SetOpen(true);
    Frames(3);
    Image open = Picture();
    EXPECT_GT(ChangedShare(open, kPanelArea), 0.9) << "the panel covers its area";
    EXPECT_LT(ChangedShare(open, kBelowPanel), 0.01);
    EXPECT_EQ(Get()["drawn"], true);
    EXPECT_GT(ButtonCentre("CheatGetMoney").y, 0.0f);
    // The panel is bright: its background is much lighter than the clear colour.
    glm::ivec4 background(open.At(30, 700));
    EXPECT_GT(background.x + background.y + background.z, 600) << background.x << " " << background.y;

    engine.GetInput().InjectKey(Key::Backquote, true);
    Frames(2);
    EXPECT_FALSE(console->IsOpen());
    EXPECT_LT(ChangedShare(Picture(), kPanelArea), 0.01) << "closed again";
}

TEST_F(ConsoleRenderTest, ATapOnAnOptionButtonRunsItAndThePanelHoldsThePointer) {
    console->SetOpen(true);
    Frames(3);
    glm::vec2 button = ButtonCentre("CheatGetMoney");
    Input& input = engine.GetInput();

    // Pressed and released within one frame, as a script taps.
    input.InjectPointer(button, true);
    input.InjectPointer(button, false);
    Frames(1);
    EXPECT_TRUE(input.PointerBlocked()) << "the UI under the panel must not see the tap";
    Frames(2);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(console->IsOpen());

    // A slower press over several frames runs it once more.
    input.InjectPointer(button, true);
    Frames(2);
    EXPECT_EQ(runs, 1) << "runs on release";
    input.InjectPointer(button, false);
    Frames(2);
    EXPECT_EQ(runs, 2);

    // Outside the panel the pointer belongs to the game.
    input.InjectPointer({270, 900}, true);
    input.InjectPointer({270, 900}, false);
    Frames(2);
    EXPECT_FALSE(input.PointerBlocked());
    EXPECT_EQ(runs, 2);
}

// The panel's pointer feed spreads edges of one frame over the next frames; drawing a frame must not drop
// what it still holds back.
TEST_F(ConsoleRenderTest, ALiftAndPressAgainWithinOneFrameIsTwoTaps) {
    console->SetOpen(true);
    Frames(3);
    glm::vec2 button = ButtonCentre("CheatGetMoney");
    Input& input = engine.GetInput();
    input.InjectPointer(button, true);
    Frames(2);
    input.InjectPointer(button, false);
    input.InjectPointer(button, true);
    Frames(2);
    EXPECT_EQ(runs, 1) << "the first tap ends with the lift";
    input.InjectPointer(button, false);
    Frames(2);
    EXPECT_EQ(runs, 2) << "the press after it is a tap of its own";
}

TEST_F(ConsoleRenderTest, AFingerDraggingOverALongListScrollsItWithoutPressing) {
    int dragged = 0;
    options->AddOption("Dragged", "Cheats", 1, [&] { ++dragged; });
    for (int i = 0; i < 20; ++i) {
        options->AddOption("Filler " + std::to_string(i), "Zeta", i, [] {});
    }
    console->SetOpen(true);
    Frames(3);
    glm::vec2 start = ButtonCentre("Dragged");
    float fillerBefore = ButtonCentre("Filler 3").y;
    Input& input = engine.GetInput();
    input.InjectPointer(start, true);
    Frames(1);
    for (int step = 1; step <= 2; ++step) {
        input.InjectPointerMove(start - glm::vec2(0, 50 * step));
        Frames(1);
    }
    input.InjectPointer(start - glm::vec2(0, 100), false);
    Frames(2);
    EXPECT_EQ(dragged, 0) << "a drag is not a press";
    EXPECT_NEAR(ButtonCentre("Filler 3").y, fillerBefore - 100, 2.0f);
}

TEST_F(ConsoleRenderTest, AThrowingOptionIsLoggedAndThePanelGoesOn) {
    testing_support::LogCapture log;
    options->AddOption("Broken", "Cheats", 1, [] { throw std::runtime_error("no shovel"); });
    console->SetOpen(true);
    Frames(3);
    glm::vec2 broken = ButtonCentre("Broken");
    engine.GetInput().InjectPointer(broken, true);
    engine.GetInput().InjectPointer(broken, false);
    Frames(3);
    EXPECT_GT(log.Count(LogLevel::Error, "'Broken'"), 0);
    EXPECT_TRUE(console->IsOpen());
    EXPECT_GT(ChangedShare(Picture(), kPanelArea), 0.9);
}

TEST_F(ConsoleRenderTest, ANewSessionGetsThePanelAgain) {
    console->SetOpen(true);
    Frames(2);
    // Closed and opened again between frames: the new renderer may even sit where the old one was.
    session.reset();
    Frames(1);
    EXPECT_EQ(Get()["drawn"], false);
    EXPECT_FALSE(Get()["options"][0].contains("button"));
    OpenSession();
    Frames(3);
    EXPECT_EQ(Get()["drawn"], true);
    EXPECT_GT(ChangedShare(Picture(), kPanelArea), 0.9);

    session.reset();
    OpenSession();
    Frames(3);
    EXPECT_GT(ChangedShare(Picture(), kPanelArea), 0.9) << "replaced with no frame between";
}

}  // namespace
}  // namespace engine::console
