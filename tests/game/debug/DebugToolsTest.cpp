/*
 * Tests the debug tools one at a time, in small engines built for each test instead of the booted
 * game. The cases cover console options owned by a service, scene layout by application mode,
 * objects that exist only in development builds, and the debug screen's buttons. Set-up order
 * matters throughout: build kind and environment are set before the engine exists, and mode
 * controllers are filled in while their object is inactive, because activating it applies the
 * mode. Tests that pretend another build kind hold a BuildKindGuard, since that choice and the
 * environment are shared by the whole process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/console/Console.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Ui.h"
#include "game/core/Providers.h"
#include "game/data/SharedData.h"
#include "game/data/StaticData.h"
#include "game/debug/AppMode.h"
#include "game/debug/AppModeController.h"
#include "game/debug/DebugScreen.h"
#include "game/debug/DebugScreenSystem.h"
#include "game/debug/DebugService.h"
#include "game/debug/DestroyInReleaseBuild.h"
#include "game/ui/framework/ActionButton.h"
#include "game/ui/framework/GameUI.h"
#include "support/GameModules.h"

namespace game {
namespace {

// Restores the real kind of build and the environment after a test that pretends otherwise.
class BuildKindGuard {
public:
    // Being a destructor, this also runs when a failed ASSERT leaves the test early, so later
    // tests do not inherit the pretended build. The variable ends up unset.
    ~BuildKindGuard() {
        BuildMode::SetDevelopmentBuildForTesting(std::nullopt);
        unsetenv("SPADEWORK_APP_MODE");
    }
};

// ---- DebugService and the console ----

TEST(DebugServiceConsole, OptionsJoinTheConsoleUnderDefaultAndLeaveAllAtOnce) {
    game::testing_support::GameEngine engine;
    auto* console = engine.GetScene().GetService<engine::console::DebugConsole>();
    ASSERT_NE(console, nullptr);
    // The engine's console may hold options of its own, so the counts below are relative to this
    // number.
    const size_t others = console->Options().size();
    int runs = 0;
    {
        // The block bounds the service's life; the later checks run after its destructor.
        DebugService service(console);
        service.AddOptionToDebugConsole("Dig", [&] { ++runs; });
        // Adds 10 where Dig adds 1, so the total tells which option ran: 10 is Fill alone, 1 would
        // be Dig and 11 both.
        service.AddOptionToDebugConsole("Fill", [&] { runs += 10; });
        ASSERT_EQ(console->Options().size(), others + 2);
        for (const auto& option : service.Options().Options()) {
            EXPECT_EQ(option.Category, "Default");
            EXPECT_EQ(option.SortPriority, 0);
        }
        EXPECT_TRUE(console->Run("Fill"));
        EXPECT_EQ(runs, 10);

        service.RemoveAllOptionsFromDebugConsole();
        EXPECT_EQ(console->Options().size(), others);
        // Run returns false for a name the console no longer knows, and the counter shows that the
        // callback was not called.
        EXPECT_FALSE(console->Run("Dig"));
        service.RemoveAllOptionsFromDebugConsole();  // a second time does nothing
    }
    {
        // The service going takes its options with it: they would call into systems that are gone.
        DebugService service(console);
        // Not removed by hand this time, so it is the destructor that has to take the option out.
        // The callback captures a local by reference and must not outlive its owner in the
        // console.
        service.AddOptionToDebugConsole("Dig", [&] { ++runs; });
    }
    EXPECT_FALSE(console->Run("Dig"));
    EXPECT_EQ(runs, 10);
}

// ---- AppModeController ----

struct ModeCase {
    // The fields from ReleaseOn on are the state expected after the controller has run, not its
    // input; only Mode is fed in.
    const char* Name;
    AppMode Mode;
    bool ReleaseOn, RecordingOn, DebugOn;
    float ImageAlpha;
    float WideFov, NarrowFov;
    int AlwaysLoadWorldId;
};

class AppModeControllerModes : public ::testing::TestWithParam<ModeCase> {
protected:
    engine::SceneObject& Object(const char* name, bool active) {
        engine::SceneObject& object = _engine.GetScene().CreateObject(name);
        object.SetActive(active);
        return object;
    }
    engine::camera::VirtualCamera& Camera(const char* name, float fov) {
        auto& camera = Object(name, true).AddComponent<engine::camera::VirtualCamera>();
        camera.FieldOfView = fov;
        return camera;
    }

    game::testing_support::GameEngine _engine;
    StaticData _static;
};

TEST_P(AppModeControllerModes, LaysTheSceneOutWhenCreated) {
    const ModeCase& c = GetParam();
    // Each group starts the other way round from what the mode wants, so every switch shows.
    engine::SceneObject& release = Object("ForRelease", !c.ReleaseOn);
    engine::SceneObject& recording = Object("ForRecording", !c.RecordingOn);
    engine::SceneObject& debug = Object("ForDebug", !c.DebugOn);
    auto& image = Object("Hint", true).AddComponent<engine::ui::Image>();
    // Starts red so that the check covers the whole colour: the controller has to set white as
    // well as the alpha.
    image.Color = engine::Color(1, 0, 0, 1);
    engine::camera::VirtualCamera& wide = Camera("Wide", 50);
    engine::camera::VirtualCamera& narrow = Camera("Narrow", 4);
    auto& data = Object("SharedData", true).AddComponent<SharedData>();
    _static.AlwaysLoadWorldId = 3;
    // Refers to the fixture's own StaticData, so a change the controller makes to
    // AlwaysLoadWorldId can be read back from _static.
    data.StaticData = engine::AssetRef<StaticData>("static", &_static);

    // Created inactive so that adding the controller does not apply a mode before its fields are
    // filled.
    engine::SceneObject& holder = Object("AppMode", false);
    auto& controller = holder.AddComponent<AppModeController>();
    controller.AppMode = c.Mode;
    controller.Data = engine::Ref<SharedData>(&data);
    controller.CreativeCameraChangeValue = 10;
    controller.Cameras = {engine::Ref<engine::camera::VirtualCamera>(&wide),
                          engine::Ref<engine::camera::VirtualCamera>(&narrow)};
    // Entries pair with Cameras by position. In Debug and Release the wide camera goes from 50 to
    // 40 and the narrow one from 4 to 30, while in Creative the narrow one keeps its 4.
    controller.NormalFOV = {40, 30};
    controller.ForRelease = {engine::Ref<engine::SceneObject>(&release)};
    controller.ForRecording = {engine::Ref<engine::SceneObject>(&recording)};
    controller.ForDebug = {engine::Ref<engine::SceneObject>(&debug)};
    controller.ForRecordingImages = {engine::Ref<engine::ui::Image>(&image)};
    // Activation applies the mode at once: no frame runs before the checks.
    holder.SetActive(true);

    EXPECT_EQ(release.ActiveSelf(), c.ReleaseOn);
    EXPECT_EQ(recording.ActiveSelf(), c.RecordingOn);
    EXPECT_EQ(debug.ActiveSelf(), c.DebugOn);
    EXPECT_EQ(image.Color, engine::Color(1, 1, 1, c.ImageAlpha));
    EXPECT_FLOAT_EQ(wide.FieldOfView, c.WideFov);
    EXPECT_FLOAT_EQ(narrow.FieldOfView, c.NarrowFov);
    EXPECT_EQ(_static.AlwaysLoadWorldId, c.AlwaysLoadWorldId);
}

INSTANTIATE_TEST_SUITE_P(Modes, AppModeControllerModes,
                         ::testing::Values(
                             // The forced level is a development aid: it stays in Debug and goes in Release.
                             ModeCase{"Debug", AppMode::Debug, false, false, true, 0.75f, 40, 30, 3},
                             ModeCase{"Release", AppMode::Release, true, false, false, 0.75f, 40, 30, -1},
                             // Recordings widen the cameras that are not close-ups and hide the hint images.
                             ModeCase{"Creative", AppMode::Creative, false, true, false, 0, 50, 4, 3}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Goes the opposite way from the layout test: the cameras' current views are written into
// NormalFOV, in the order of Cameras. The list starts without entries set by the test, so the call
// has to size it too.
TEST(AppModeController, GetNormalFovCopiesEveryCamerasView) {
    game::testing_support::GameEngine engine;
    auto& a = engine.GetScene().CreateObject("A").AddComponent<engine::camera::VirtualCamera>();
    auto& b = engine.GetScene().CreateObject("B").AddComponent<engine::camera::VirtualCamera>();
    a.FieldOfView = 55;
    b.FieldOfView = 35;
    auto& controller = engine.GetScene().CreateObject("AppMode").AddComponent<AppModeController>();
    controller.Cameras = {engine::Ref<engine::camera::VirtualCamera>(&a),
                          engine::Ref<engine::camera::VirtualCamera>(&b)};
    controller.GetNormalFOV();
    EXPECT_EQ(controller.NormalFOV, (std::vector<float>{55, 35}));
}

struct ChosenModeCase {
    const char* Name;
    bool Development;
    const char* Environment;  // nullptr: not set
    // When empty, the controller's own default mode is kept, which follows the kind of build.
    std::optional<AppMode> Authored;
    AppMode Applied;
};

class AppModeChoice : public ::testing::TestWithParam<ChosenModeCase> {};

TEST_P(AppModeChoice, FollowsTheBuildTheSceneAndTheEnvironment) {
    // Declared before the engine, so it is destroyed after it: the engine lives its whole life
    // under the pretended build and environment.
    BuildKindGuard guard;
    const ChosenModeCase& c = GetParam();
    // Set, like the variable below, before the engine and controller are made, so neither can read
    // the real values first.
    BuildMode::SetDevelopmentBuildForTesting(c.Development);
    if (c.Environment) {
        setenv("SPADEWORK_APP_MODE", c.Environment, 1);
    }
    game::testing_support::GameEngine engine;
    engine::SceneObject& debugOnly = engine.GetScene().CreateObject("DebugOnly");
    engine::SceneObject& recordingOnly = engine.GetScene().CreateObject("RecordingOnly");
    engine::SceneObject& holder = engine.GetScene().CreateObject("AppMode");
    holder.SetActive(false);
    auto& controller = holder.AddComponent<AppModeController>();
    if (c.Authored) {
        controller.AppMode = *c.Authored;
    }
    controller.ForDebug = {engine::Ref<engine::SceneObject>(&debugOnly)};
    controller.ForRecording = {engine::Ref<engine::SceneObject>(&recordingOnly)};
    holder.SetActive(true);
    // Two objects tell three modes apart: Debug switches on the first, Creative the second, and
    // Release neither.
    EXPECT_EQ(debugOnly.ActiveSelf(), c.Applied == AppMode::Debug);
    EXPECT_EQ(recordingOnly.ActiveSelf(), c.Applied == AppMode::Creative);
}

// Together the cases give the precedence. A known name in the environment beats the scene's mode,
// here "creative" over Debug and regardless of capitals. It cannot bring Debug to a release build,
// and an unknown name such as "Cinema" falls back to the build's default.
INSTANTIATE_TEST_SUITE_P(
    Choices, AppModeChoice,
    ::testing::Values(
        ChosenModeCase{"DevelopmentBuild", true, nullptr, std::nullopt, AppMode::Debug},
        ChosenModeCase{"ReleaseBuild", false, nullptr, std::nullopt, AppMode::Release},
        ChosenModeCase{"SceneChoosesCreative", false, nullptr, AppMode::Creative, AppMode::Creative},
        ChosenModeCase{"EnvironmentChoosesCreative", true, "creative", AppMode::Debug, AppMode::Creative},
        ChosenModeCase{"EnvironmentCannotMakeAReleaseBuildDebug", false, "Debug", std::nullopt,
                       AppMode::Release},
        ChosenModeCase{"UnknownEnvironmentModeIsIgnored", true, "Cinema", std::nullopt, AppMode::Debug}),
    [](const auto& info) { return std::string(info.param.Name); });

class DestroyInRelease : public ::testing::TestWithParam<bool> {};

TEST_P(DestroyInRelease, RemovesItsObjectOnlyOutsideDevelopmentBuilds) {
    BuildKindGuard guard;
    const bool development = GetParam();
    BuildMode::SetDevelopmentBuildForTesting(development);
    game::testing_support::GameEngine engine;
    engine::SceneObject& tool = engine.GetScene().CreateObject("MeasuringTool");
    // Parented to the tool, to show that removing an object takes its children along.
    engine::SceneObject& child = engine.GetScene().CreateObject("Ruler", &tool);
    // These references turn false once their object is destroyed, so they can still be asked after
    // the frame, when a plain C++ reference might dangle.
    engine::Ref<engine::SceneObject> toolRef(&tool);
    engine::Ref<engine::SceneObject> childRef(&child);
    tool.AddComponent<DestroyInReleaseBuild>();
    // Removal is checked after a frame, not straight after the component is added, so the
    // component may act at any point up to the frame's end.
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(static_cast<bool>(toolRef), development);
    EXPECT_EQ(static_cast<bool>(childRef), development);
}

INSTANTIATE_TEST_SUITE_P(Builds, DestroyInRelease, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Development" : "Release"; });

// ---- Debug screen ----

// A GameUI with only the debug screen and its three buttons, and the screen system on its own world.
class DebugScreenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Scene& scene = _engine.GetScene();
        engine::SceneObject& root = scene.CreateObject("GameUI");
        _ui = &root.AddComponent<GameUI>();
        engine::SceneObject& screenObject = scene.CreateObject("DebugScreen", &root);
        _screen = &screenObject.AddComponent<DebugScreen>();
        _camera = &scene.CreateObject("Camera", &screenObject).AddComponent<ActionButton>();
        _shovel = &scene.CreateObject("Shovel", &screenObject).AddComponent<ActionButton>();
        _console = &scene.CreateObject("Console", &screenObject).AddComponent<ActionButton>();
        _screen->changeCameraButton = engine::Ref<ActionButton>(_camera);
        _screen->changeControlButton = engine::Ref<ActionButton>(_shovel);
        _screen->openConsoleButton = engine::Ref<ActionButton>(_console);
        _ui->DebugScreen = engine::Ref<DebugScreen>(_screen);
        // Called once the three buttons are assigned. In the same way the UI is injected below
        // before the systems' Init, so both find their references in place.
        _screen->Init();

        // Kept so that tests can read ShovelNum; the click itself reaches the system through the
        // screen.
        _system = &_systems.Add<DebugScreenSystem>();
        _systems.Inject(*_ui);
        _systems.Init();
    }
    // Runs before the fixture's members are destroyed, so the systems shut down while the screen,
    // world and engine still exist.
    void TearDown() override { _systems.Destroy(); }

    // A shovel entity whose looks are new objects; the first look is the one on.
    std::vector<engine::SceneObject*> AddShovel(int looks) {
        std::vector<engine::SceneObject*> objects;
        ShovelProvider provider;
        for (int i = 0; i < looks; ++i) {
            engine::SceneObject& look = _engine.GetScene().CreateObject("Look" + std::to_string(i));
            look.SetActive(i == 0);
            objects.push_back(&look);
            // Added in the same order as the returned list, so an index from OnlyActive is also an
            // index into ShovelSkins. With looks at 0 the entity still gets a provider, with an
            // empty list.
            provider.ShovelSkins.emplace_back(&look);
        }
        _world.NewEntity().Get<ShovelProvider>() = provider;
        return objects;
    }
    // Returns the index of the look that is on, or -1 if none is. More than one records a failure
    // and gives the last.
    static int OnlyActive(const std::vector<engine::SceneObject*>& looks) {
        int found = -1;
        for (size_t i = 0; i < looks.size(); ++i) {
            if (looks[i]->ActiveSelf()) {
                EXPECT_EQ(found, -1) << "two looks are on";
                found = static_cast<int>(i);
            }
        }
        return found;
    }

    game::testing_support::GameEngine _engine;
    engine::ecs::World _world;
    // Built from _world, so it has to be declared after it: members are initialised in order of
    // declaration.
    engine::ecs::Systems _systems{_world, "UserInterfaceSystems"};
    DebugScreenSystem* _system = nullptr;
    GameUI* _ui = nullptr;
    DebugScreen* _screen = nullptr;
    ActionButton* _camera = nullptr;
    ActionButton* _shovel = nullptr;
    ActionButton* _console = nullptr;
};

TEST_F(DebugScreenFixture, ShovelButtonCyclesTheFirstShovelsLooksAndWrapsAround) {
    // The list lengths differ, and the second shovel is there to show that clicks leave its first
    // look on.
    auto first = AddShovel(3);
    auto second = AddShovel(2);
    std::vector<int> shown;
    for (int i = 0; i < 4; ++i) {
        _shovel->SimulateClick();
        shown.push_back(OnlyActive(first));
    }
    // Starting from look 0, the clicks show 1 and 2, wrap to 0, then show 1 again.
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 0, 1}));
    EXPECT_EQ(OnlyActive(second), 0);
}

TEST_F(DebugScreenFixture, ShovelButtonWithoutAShovelOrLooksChangesNothing) {
    _shovel->SimulateClick();
    EXPECT_EQ(_system->ShovelNum(), 0);
    // A shovel with an empty list is a separate case from no shovel: wrapping by a length of 0
    // would be a division by zero, so the number has to stay put.
    AddShovel(0);
    _shovel->SimulateClick();
    EXPECT_EQ(_system->ShovelNum(), 0);
}

TEST_F(DebugScreenFixture, CameraButtonOnlyRaisesItsEventAndConsoleButtonOpensTheConsole) {
    // A shovel with a second look is present, so a camera click that wrongly reached the shovel's
    // handler would show.
    auto looks = AddShovel(2);
    int cameraClicks = 0;
    _screen->ChangeCameraButtonClick.Add([&] { ++cameraClicks; });
    _camera->SimulateClick();
    EXPECT_EQ(cameraClicks, 1);
    EXPECT_EQ(OnlyActive(looks), 0);

    auto* console = _engine.GetScene().GetService<engine::console::DebugConsole>();
    ASSERT_NE(console, nullptr);
    // The console must start closed, or finding it open after the click would prove nothing.
    ASSERT_FALSE(console->IsOpen());
    _console->SimulateClick();
    EXPECT_TRUE(console->IsOpen());
}

}  // namespace
}  // namespace game
