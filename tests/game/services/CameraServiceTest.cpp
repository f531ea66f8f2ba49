// The camera service: which virtual camera is live after each switch, warps, delayed switches, shakes and the
// content errors it reports.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/camera/Cameras.h"
#include "engine/render/Render.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "game/core/ICoroutineRunner.h"
#include "game/services/CameraService.h"

namespace game {
namespace {

using engine::Transform;
using engine::camera::BlendStyle;
using engine::camera::CameraBrain;
using engine::camera::CameraRegistry;
using engine::camera::ImpulseSource;
using engine::camera::VirtualCamera;

constexpr float kFrame = 1.0f / 60.0f;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Runs routines on a scheduler and clock of its own; Frame() is one frame's routine step.
class TestRunner : public ICoroutineRunner {
public:
    // The scheduler works from this runner's own clock, so a test decides how much game time
    // passes and at what scale.
    TestRunner() { Scheduler.SetClock(&Clock); }
    engine::RoutineHandle StartCoroutine(engine::Routine routine) override {
        // The runner passes itself along as the second argument, so routines are started on its
        // behalf.
        return Scheduler.Start(std::move(routine), this);
    }
    void StopCoroutine(engine::RoutineHandle handle) override { Scheduler.Stop(handle); }
    void Frame() {
        // The clock moves first, so that routines resumed in this frame see the new time.
        Clock.BeginFrame(kFrame);
        Scheduler.ResumeFrame(Clock);
    }

    engine::Clock Clock;
    engine::RoutineScheduler Scheduler;
};

// A scene with the rendering camera and its brain, a shake source, the Menu and Level cameras and three
// shovel cameras, all of them authored live; a menu point and a shovel to point them at. Public, so the
// tables' calls can reach it.
class CameraServiceTest : public ::testing::Test {
public:
    CameraServiceTest() {
        // With a cut there is no blend in progress after a switch, so a single camera update is
        // enough for the brain to report the new camera.
        brain.DefaultBlend = {BlendStyle::Cut, 0.0f};
        data.MainCamera = &mainCamera;
        data.ShakeSource = &shake;
        data.Cameras.Set(CameraType::Menu, &AddCamera("Menu"));
        data.Cameras.Set(CameraType::Level, &AddCamera("Level"));
        for (int i = 0; i < 3; ++i) {
            data.ShovelCameras.emplace_back(&AddCamera("Shovel" + std::to_string(i)));
        }
        // The two targets stand at different places, so a camera that follows the wrong one ends
        // up at the wrong position.
        menuPoint.SetPosition({0, 2, 0});
        shovel.SetPosition({4, 0, 1});
        // The service works from this data object and not from a private copy: a case below clears
        // ShakeSource after this point and expects the service to notice.
        service = std::make_unique<CameraService>(data, runner);
    }

    VirtualCamera& AddCamera(const std::string& name) {
        auto& camera = scene.CreateObject(name).AddComponent<VirtualCamera>();
        // Five up and five back from the target. The damping makes a followed camera lag behind a
        // jump, which is what sets a glide apart from a warp.
        camera.FollowOffset = {0, 5, -5};
        camera.Damping = {1, 1, 1};
        _all.push_back(&camera);
        return camera;
    }
    // The object must exist and carry a virtual camera, as neither step is checked.
    VirtualCamera& Virtual(const std::string& name) {
        return *scene.Find(name)->GetComponent<VirtualCamera>();
    }
    // Names of the live virtual cameras, in the order they were made.
    std::vector<std::string> Live() {
        std::vector<std::string> names;
        for (const engine::Ref<VirtualCamera>& camera : _all) {
            // A reference to a destroyed camera tests false, so cameras that a case has removed
            // are left out.
            if (camera && camera->IsLive()) {
                names.push_back(camera->GetObject().Name());
            }
        }
        return names;
    }
    // Moves the cameras only. Routines advance through the runner's Frame, so a test can let a
    // delayed switch happen and look at the camera before any camera update has changed it.
    void UpdateCameras(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine::camera::AdvanceCameras(scene, kFrame, kFrame);
        }
    }

    // Declared ahead of the service that is built with it, so it is destroyed later. The members
    // below initialise from top to bottom, and each one needs the scene or the object declared
    // above it.
    TestRunner runner;
    engine::Scene scene;
    engine::SceneObject& eye = scene.CreateObject("MainCamera");
    engine::Camera& mainCamera = eye.AddComponent<engine::Camera>();
    CameraBrain& brain = eye.AddComponent<CameraBrain>();
    ImpulseSource& shake = scene.CreateObject("Shake", &eye).AddComponent<ImpulseSource>();
    Transform& menuPoint = scene.CreateObject("MenuPoint").GetTransform();
    Transform& shovel = scene.CreateObject("Shovel").GetTransform();
    CameraSceneData data;
    std::unique_ptr<CameraService> service;

private:
    // References and not raw pointers, because some cases destroy cameras that are listed here.
    std::vector<engine::Ref<VirtualCamera>> _all;
};

// Building the service must not turn any camera on or off, and it reports no current type or
// camera until it is asked to switch.
TEST_F(CameraServiceTest, CamerasKeepTheirAuthoredStateUntilTheFirstSwitch) {
    EXPECT_EQ(Live(), (std::vector<std::string>{"Menu", "Level", "Shovel0", "Shovel1", "Shovel2"}));
    EXPECT_EQ(service->GetCurrentCameraType(), CameraType::None);
    EXPECT_EQ(service->GetCurrentVC(), nullptr);
    EXPECT_EQ(service->GetCamera(), &mainCamera);
}

// One row of the table: the calls to make, then the state expected after them. Live and CurrentVC
// are separate because a shovel switch shows a shovel camera while the service still reports the
// Level one.
struct SwitchCase {
    const char* Name;
    std::function<void(CameraServiceTest&)> Calls;
    std::string Live;
    CameraType Type;
    const char* Follow;     // null: no follow target
    const char* CurrentVC;  // null: the current type's camera is gone
};

class CameraSwitching : public CameraServiceTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(CameraSwitching, LeavesExactlyOneLiveCameraOnItsTargets) {
    const SwitchCase& c = GetParam();
    c.Calls(*this);

    // Comparing the whole list checks that the right camera is on and that all the others are off.
    EXPECT_EQ(Live(), std::vector<std::string>{c.Live});
    EXPECT_EQ(service->GetCurrentCameraType(), c.Type);
    // The null check comes first because the row may ask for no follow target at all.
    Transform* follow = c.Follow ? &scene.Find(c.Follow)->GetTransform() : nullptr;
    EXPECT_EQ(service->GetCurrentFollowTarget(), follow);
    VirtualCamera& live = Virtual(c.Live);
    EXPECT_EQ(live.Follow.Get(), follow);
    EXPECT_EQ(live.LookAt.Get(), service->GetCurrentLookAtTarget());
    // During a level the current camera is the Level entry, even though a shovel camera is the live one.
    EXPECT_EQ(service->GetCurrentVC(), c.CurrentVC ? &Virtual(c.CurrentVC) : nullptr);

    // The brain picks its camera during an update, so one has to run before it is asked.
    UpdateCameras();
    EXPECT_EQ(brain.ActiveCamera(), &live);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CameraSwitching,
    ::testing::Values(SwitchCase{"Menu",
                                 [](CameraServiceTest& t) {
                                     t.service->SetCamera(CameraType::Menu, &t.menuPoint, &t.menuPoint, true);
                                 },
                                 "Menu", CameraType::Menu, "MenuPoint", "Menu"},
                      SwitchCase{"LevelCamera",
                                 [](CameraServiceTest& t) {
                                     t.service->SetCamera(CameraType::Level, &t.shovel, &t.shovel, false);
                                 },
                                 "Level", CameraType::Level, "Shovel", "Level"},
                      SwitchCase{"ShovelLevelTwo",
                                 [](CameraServiceTest& t) {
                                     // Levels count from zero, so 2 picks the third shovel camera.
                                     t.service->SetShovelCamera(2, &t.shovel, &t.shovel, false);
                                 },
                                 "Shovel2", CameraType::Level, "Shovel", "Level"},
                      SwitchCase{"LevelUpHandsOverToTheNextShovelCamera",
                                 [](CameraServiceTest& t) {
                                     t.service->SetShovelCamera(0, &t.shovel, &t.shovel, false);
                                     // The second call must also turn Shovel0 off, or two cameras
                                     // would be live.
                                     t.service->SetShovelCamera(1, &t.shovel, &t.shovel, false);
                                 },
                                 "Shovel1", CameraType::Level, "Shovel", "Level"},
                      SwitchCase{"BackToTheMenuTurnsEveryShovelCameraOff",
                                 [](CameraServiceTest& t) {
                                     t.service->SetShovelCamera(2, &t.shovel, &t.shovel, false);
                                     // The reverse direction: a switch by type has to turn off the
                                     // shovel list as well as the other typed cameras.
                                     t.service->SetCamera(CameraType::Menu, &t.menuPoint, &t.menuPoint, true);
                                 },
                                 "Menu", CameraType::Menu, "MenuPoint", "Menu"},
                      SwitchCase{"WarpWithoutFollowTargetStillSwitches",
                                 [](CameraServiceTest& t) {
                                     t.service->SetShovelCamera(0, &t.shovel, &t.shovel, false);
                                     // A warp is tied to the follow target, so asking for one with
                                     // a null target must neither fail nor prevent the switch.
                                     t.service->SetCamera(CameraType::Menu, nullptr, &t.menuPoint, true);
                                 },
                                 "Menu", CameraType::Menu, nullptr, "Menu"},
                      SwitchCase{"DestroyedCamerasAreSkipped",
                                 [](CameraServiceTest& t) {
                                     // Neither destroyed camera is the one being switched to. The
                                     // call has to pass over them while turning cameras off, and
                                     // since the Level entry is gone, the current camera is
                                     // expected to be null.
                                     t.scene.Destroy(*t.scene.Find("Shovel1"));
                                     t.scene.Destroy(*t.scene.Find("Level"));
                                     t.scene.FlushDestroyed();
                                     t.service->SetShovelCamera(2, &t.shovel, &t.shovel, false);
                                 },
                                 "Shovel2", CameraType::Level, "Shovel", nullptr}),
    [](const auto& info) { return std::string(info.param.Name); });

struct WarpCase {
    const char* Name;
    bool Shovel;
    bool Warp;
};

class CameraWarp : public CameraServiceTest, public ::testing::WithParamInterface<WarpCase> {};

// A live, settled camera whose target jumps: with warp it lands on the new goal in one update, without it
// it glides there over its damping.
TEST_P(CameraWarp, WarpLandsOnTheJumpedTargetAtOnce) {
    const WarpCase& c = GetParam();
    // Points the chosen camera at the shovel. The second call passes the same target again, so the
    // warp flag alone decides how the camera deals with the jump.
    auto point = [&](bool warp) {
        if (c.Shovel) {
            service->SetShovelCamera(1, &shovel, &shovel, warp);
        } else {
            service->SetCamera(CameraType::Menu, &shovel, &shovel, warp);
        }
    };
    VirtualCamera& camera = Virtual(c.Shovel ? "Shovel1" : "Menu");
    point(false);
    // Lets the camera settle at the shovel plus the offset, (4, 5, -4), and the next line confirms
    // it; otherwise the gap measured later would say nothing about the jump.
    UpdateCameras(10);
    ExpectNear(camera.GetTransform().Position(), shovel.Position() + camera.FollowOffset, 1e-4f);

    // The goal moves from (4, 5, -4) to (-30, 5, 7), a distance of about 35.7. After one frame a
    // damped camera is still more than 5 units away, while a warped one is already there.
    shovel.SetPosition({-30, 0, 12});
    point(c.Warp);
    UpdateCameras();
    float gap = glm::length(camera.GetTransform().Position() - (shovel.Position() + camera.FollowOffset));
    if (c.Warp) {
        EXPECT_LT(gap, 1e-4f);
    } else {
        EXPECT_GT(gap, 5.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CameraWarp,
                         ::testing::Values(WarpCase{"MenuWarp", false, true},
                                           WarpCase{"MenuGlide", false, false},
                                           WarpCase{"ShovelWarp", true, true},
                                           WarpCase{"ShovelGlide", true, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

struct ErrorCase {
    const char* Name;
    std::function<void(CameraServiceTest&)> Call;
    const char* Mentions;
};

class CameraErrors : public CameraServiceTest, public ::testing::WithParamInterface<ErrorCase> {};

// Missing content fails loudly, and the camera that was showing stays live.
TEST_P(CameraErrors, NameTheMissingEntryAndKeepTheViewThatWasShowing) {
    const ErrorCase& c = GetParam();
    // Gives the failing call a known view to preserve, with only the Menu camera live.
    service->SetCamera(CameraType::Menu, &menuPoint, &menuPoint, false);
    try {
        c.Call(*this);
        // Reached only when the call did not throw, so a silent success counts as a failure.
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find(c.Mentions), std::string::npos) << e.what();
    }
    // For this to hold, the service must find out that the wanted entry is missing before it turns
    // the showing camera off.
    EXPECT_EQ(Live(), std::vector<std::string>{"Menu"});
}

INSTANTIATE_TEST_SUITE_P(
    Table, CameraErrors,
    ::testing::Values(
        ErrorCase{"ShovelLevelPastTheList",
                  [](CameraServiceTest& t) { t.service->SetShovelCamera(3, &t.shovel, &t.shovel, false); },
                  "ShovelCameras has no camera for shovel level 3 (it holds 3)"},
        ErrorCase{"NegativeShovelLevel",
                  [](CameraServiceTest& t) { t.service->SetShovelCamera(-1, &t.shovel, &t.shovel, false); },
                  "shovel level -1"},
        ErrorCase{
            "TypeWithoutCamera",
            [](CameraServiceTest& t) { t.service->SetCamera(CameraType::None, &t.shovel, &t.shovel, false); },
            "Cameras has no camera for None"},
        ErrorCase{"DestroyedShovelCamera",
                  [](CameraServiceTest& t) {
                      // The index is inside the list but its camera is gone. A destroyed camera is
                      // passed over when it is merely one to turn off, yet it is an error when it
                      // is the one asked for.
                      t.scene.Destroy(*t.scene.Find("Shovel1"));
                      t.scene.FlushDestroyed();
                      t.service->SetShovelCamera(1, &t.shovel, &t.shovel, false);
                  },
                  "ShovelCameras[1] is missing"},
        ErrorCase{"ShakeWithoutSource",
                  [](CameraServiceTest& t) {
                      // An empty reference stands for a source that was not set in the scene data.
                      t.data.ShakeSource = {};
                      t.service->Shake();
                  },
                  "ShakeSource is missing"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(CameraServiceTest, ShakeGoesAlongTheRenderingCamerasForwardWithTheAuthoredStrength) {
    service->SetCamera(CameraType::Menu, &menuPoint, &menuPoint, true);
    // Runs before the object is turned by hand, because a later camera update would overwrite that
    // rotation with the brain's output.
    UpdateCameras();
    shake.Strength = 0.4f;
    shake.Duration = 0.3f;
    shake.Decay = 0.2f;
    // The brain's output turns its object: face +x to tell the forward from the source's default direction.
    eye.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));

    service->Shake();

    const auto& impulses = scene.GetService<CameraRegistry>()->Impulses();
    ASSERT_EQ(impulses.size(), 1u);
    // Turning by 90 degrees about y carries the forward direction +z onto +x, and the strength
    // scales it to (0.4, 0, 0). A shake that ignored the camera would point elsewhere.
    ExpectNear(impulses[0].Velocity, {0.4f, 0, 0}, 1e-5f);
    EXPECT_FLOAT_EQ(impulses[0].Duration, 0.3f);
    EXPECT_FLOAT_EQ(impulses[0].Decay, 0.2f);
}

struct DelayCase {
    const char* Name;
    float TimeScale;
    int Frames;
    bool Switched;
};

class DelayedSwitch : public CameraServiceTest, public ::testing::WithParamInterface<DelayCase> {};

// Half a second of game time, then a switch with warp: the settled menu camera jumps onto its new target.
TEST_P(DelayedSwitch, SwitchesWithWarpOnceTheGameTimeHasPassed) {
    const DelayCase& c = GetParam();
    VirtualCamera& menu = Virtual("Menu");
    service->SetCamera(CameraType::Menu, &menuPoint, &menuPoint, false);
    UpdateCameras(10);
    // Scales game time from here on. At 0 frames still pass, but the delay makes no progress.
    runner.Clock.SetTimeScale(c.TimeScale);

    service->SetCameraAtTime(CameraType::Menu, &shovel, &shovel, 0.5f);
    // At 60 frames per second, 25 frames are about 0.42 seconds and 31 are about 0.52, on either
    // side of the 0.5 second delay. The paused case runs 120 frames, two seconds of real time,
    // with no game time gained.
    for (int i = 0; i < c.Frames; ++i) {
        runner.Frame();
    }

    if (c.Switched) {
        EXPECT_EQ(menu.Follow.Get(), &shovel);
        // No camera update has run since the switch, so the mark left by the warp can still be
        // seen.
        EXPECT_FALSE(menu.PreviousStateIsValid);
        // The state sits at the shovel's own position, (4, 0, 1), without the follow offset.
        ExpectNear(menu.State().Position, shovel.Position(), 1e-4f);
    } else {
        EXPECT_EQ(menu.Follow.Get(), &menuPoint);
        EXPECT_TRUE(menu.PreviousStateIsValid);
    }
    EXPECT_EQ(Live(), std::vector<std::string>{"Menu"});
}

INSTANTIATE_TEST_SUITE_P(Table, DelayedSwitch,
                         ::testing::Values(DelayCase{"BeforeTheDelay", 1.0f, 25, false},
                                           DelayCase{"AfterTheDelay", 1.0f, 31, true},
                                           DelayCase{"PausedGameTimeHoldsIt", 0.0f, 120, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(CameraServiceTest, DelayedSwitchOfAServiceThatIsGoneDoesNothing) {
    service->SetShovelCamera(0, &shovel, &shovel, false);
    service->SetCameraAtTime(CameraType::Menu, &menuPoint, &menuPoint, 0.1f);
    // Destroys the service while its delayed switch is still waiting in the runner, which lives
    // on.
    service.reset();
    // Twenty frames are about 0.33 seconds, well past the 0.1 second delay, so the switch would
    // have happened if it were still pending.
    for (int i = 0; i < 20; ++i) {
        runner.Frame();
    }
    // The waiting routine must have ended too, and not merely have skipped the switch.
    EXPECT_EQ(runner.Scheduler.RunningCount(), 0u);
    EXPECT_EQ(Live(), std::vector<std::string>{"Shovel0"});
}

}  // namespace
}  // namespace game
