/*
 * Checks how the window reports a missing display, turns SDL events into input and lifecycle
 * calls, and runs the engine with a renderer attached. Events are pushed into SDL's queue,
 * PumpEvents moves them to the input or the callbacks, and BeginFrame makes the input visible to
 * queries, so tests keep that order. The loop tests draw offscreen and read the picture back, then
 * check that rendering is reported as unavailable after the context closes. Tests that cannot get
 * an offscreen window or context skip.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/input/Input.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowedLoop.h"
#include "engine/render/Render.h"
#include "engine/runtime/Engine.h"
#include "support/EngineModules.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // A null value removes the variable. The old value is copied into a string because the pointer
    // from getenv may not survive the setenv that follows.
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) {
            _old = old;
        }
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // An empty _old means the variable was not set before, so it is removed again instead of being
    // left as an empty string.
    ~ScopedEnv() { _old ? setenv(_name, _old->c_str(), 1) : unsetenv(_name); }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass literals.
    const char* _name;
    std::optional<std::string> _old;
};

TEST(WindowAvailability, NoDisplayIsReportedNotFatal) {
    // Naming the driver stops SDL from falling back to one that needs no display, which would let
    // the window open after all.
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    ScopedEnv display("DISPLAY", nullptr);
    std::string why;
    EXPECT_FALSE(Window::CanOpen(WindowOptions{}, &why));
    EXPECT_NE(why.find("DISPLAY"), std::string::npos) << why;
    EXPECT_NE(why.find("--offscreen"), std::string::npos) << why;
}

TEST(WindowAvailability, OffscreenNeedsNoDisplay) {
    ScopedEnv display("DISPLAY", nullptr);
    WindowOptions options;
    options.Offscreen = true;
    std::string why;
    EXPECT_TRUE(Window::CanOpen(options, &why)) << why;
}

class WindowEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        WindowOptions options;
        options.Offscreen = true;
        options.Width = 64;
        options.Height = 64;
        std::string error;
        window = Window::Open(options, &error);
        if (!window) {
            // A skip in SetUp also skips the test body, so tests can use window without checking
            // it for null.
            GTEST_SKIP() << "no offscreen window: " << error;
        }
        events.Pause = [this](bool p) { pauses.push_back(p); };
        events.Quit = [this] { ++quits; };
        // Draining the queue and then clearing the list lets each test count pauses from empty.
        window->PumpEvents(input, events);  // whatever the driver sent on opening
        pauses.clear();
    }
    // SDL copies the event into its queue, so the address of the parameter is good enough.
    void Push(SDL_Event e) { SDL_PushEvent(&e); }
    void PushWindowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        Push(e);
    }

    std::unique_ptr<Window> window;
    Input input;
    WindowEvents events;
    std::vector<bool> pauses;
    int quits = 0;
};

TEST_F(WindowEventsTest, KeysAndMouseReachTheInputAndLifecycleReachesTheEngine) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_SPACE;
    Push(key);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 12;
    click.button.y = 34;
    Push(click);
    window->PumpEvents(input, events);
    // PumpEvents only gathers; the key and pointer edges belong to the frame that BeginFrame
    // starts.
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyDown(Key::Space));
    EXPECT_TRUE(input.PointerDown());
    EXPECT_EQ(input.PointerPosition(), glm::vec2(12, 34));

    // Going to the background pauses and lets go of everything held.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    window->PumpEvents(input, events);
    input.BeginFrame();
    EXPECT_EQ(pauses, std::vector<bool>{true});
    // No key-up or button-up event was sent, so the release can only come from losing the focus.
    // Otherwise a key let go in another window would stay held.
    EXPECT_FALSE(input.GetKey(Key::Space));
    EXPECT_FALSE(input.PointerHeld());

    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    window->PumpEvents(input, events);
    // The list keeps the earlier true, so false is the new entry. Restoring and closing were
    // handled in a single pump, each reaching its own callback.
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(quits, 1);
}

TEST(WindowedLoop, RunsFramesRendersAndTearsDownInOrder) {
    testing_support::ModularEngine engine;
    Scene& scene = engine.GetScene();
    SceneObject& camera = scene.CreateObject("Camera");
    camera.AddComponent<Camera>().ClearColor = Color::FromHex(0x336699);
    SceneObject& cube = scene.CreateObject("Cube");
    cube.GetTransform().SetPosition({0, 0, 4});
    Mesh mesh(MakeCube());
    Material red("unlit");
    red.SetColor("Color", Color::FromHex(0xFF0000));
    MeshRenderer& r = cube.AddComponent<MeshRenderer>();
    r.SetMesh(&mesh);
    r.SetMaterial(&red);

    WindowOptions options;
    options.Offscreen = true;
    // The loop ends by itself after three frames, and the fixed frame time keeps them independent
    // of the clock.
    options.Frames = 3;
    options.FixedFrameTime = 1.0 / 60.0;
    options.ScreenshotPath =
        (engine::testing_support::ProcessTempFolder() / "spadework_windowed.png").string();
    int code = RunWindowed(engine, options);
    if (code != 0) {
        GTEST_SKIP() << "no offscreen GL ES context here";
    }
    EXPECT_EQ(engine.FrameCount(), 3u);
    EXPECT_TRUE(engine.HasQuit());
    EXPECT_EQ(scene.GetService<Renderer>(), nullptr) << "the renderer is gone with its context";
    auto png = Image::Load(options.ScreenshotPath);
    // Removed before the first assertion that could end the test, so a failure leaves no file
    // behind.
    std::remove(options.ScreenshotPath.c_str());
    ASSERT_TRUE(png);
    EXPECT_EQ(png->Width, 540);
    EXPECT_EQ(png->Height, 960);
    // The cube stands straight ahead, so the centre shows it and the corner shows the background.
    // An unlit material makes exact comparison possible.
    EXPECT_EQ(png->At(270, 480), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(png->At(5, 5), glm::u8vec4(0x33, 0x66, 0x99, 255));
    auto answer = engine.GetAutomation().Execute("get render");
    ASSERT_TRUE(answer);
    EXPECT_EQ((*answer)["available"], false) << answer->dump();
}

TEST(WindowedLoop, ScriptedFramesRenderThroughAnOpenSession) {
    testing_support::ModularEngine engine;
    engine.GetScene().CreateObject("Camera").AddComponent<Camera>().ClearColor = Color::FromHex(0x80C040);
    WindowOptions options;
    options.Offscreen = true;
    std::string error;
    auto session = WindowSession::Open(engine, options, &error);
    if (!session) {
        GTEST_SKIP() << "no offscreen GL ES context: " << error;
    }
    Automation& automation = engine.GetAutomation();
    // The renderer exists already but has drawn nothing; frames run only when the script asks.
    EXPECT_EQ((*automation.Execute("get render"))["drawCalls"], 0);
    automation.Execute("frames 2");
    Json stats = *automation.Execute("get render");
    EXPECT_EQ(stats["available"], true);
    EXPECT_EQ(stats["frame"], 2);
    EXPECT_EQ(stats["width"], 540);
    std::string path = (engine::testing_support::ProcessTempFolder() / "spadework_scripted.png").string();
    // The path is quoted so that a folder name with spaces stays one argument.
    Json shot = *automation.Execute("screenshot \"" + path + "\"");
    EXPECT_NE(shot["ok"], false) << shot.dump();
    auto png = Image::Load(path);
    std::remove(path.c_str());
    ASSERT_TRUE(png);
    EXPECT_EQ(png->At(10, 10), glm::u8vec4(0x80, 0xC0, 0x40, 255));

    // Keys fed by the script reach the engine's input state, which the session pumps, in the next frame.
    EXPECT_EQ(&session->GetInput(), &engine.GetInput());
    automation.Execute("key Space down");
    automation.Execute("frames 1");
    EXPECT_TRUE(engine.GetInput().GetKeyDown(Key::Space));
    session.reset();
    EXPECT_EQ((*automation.Execute("get render"))["available"], false);
    // Closing the session must take away its renderer but leave the engine's own input registered.
    EXPECT_EQ(engine.GetScene().GetService<Input>(), &engine.GetInput());
}

}  // namespace
}  // namespace engine
