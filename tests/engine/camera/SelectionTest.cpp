// Which virtual camera the brain shows: priorities, ties, cameras going and coming, and the registry the
// scene keeps for them.

#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

#include "CameraFixture.h"
#include "engine/render/Camera.h"

namespace engine::camera::testing {
namespace {

using Selection = CameraFixture;

// Checks which live camera a brain picks and what it hands on: its output pose, its transform, the
// field of view and the change callback. Selection happens inside an update, so the tests change
// priorities or activity first, then Step, then read ActiveCamera. Higher priority wins, and among
// equals the one activated last. The CameraRegistryLife tests build their own scenes, because
// CameraFixture always has a brain and they need to control when brains, and with them the
// registry, come and go.
struct PriorityCase {
    const char* Name;
    std::vector<int> Priorities;  // cameras "C0", "C1", ... activated in this order
    int Expected;                 // index of the camera shown
};

// Lets googletest print the case name on failure; it is found through the namespace of
// PriorityCase.
void PrintTo(const PriorityCase& c, std::ostream* os) {
    *os << c.Name;
}

class PrioritySelection : public CameraFixture, public ::testing::WithParamInterface<PriorityCase> {};

TEST_P(PrioritySelection, ShowsTheHighestPriorityAndOnTiesTheLatestActivated) {
    const PriorityCase& c = GetParam();
    std::vector<VirtualCamera*> cameras;
    // Creating a camera also activates it, so the index doubles as the order of activation. For
    // {20, 5, 20, 10}, cameras 0 and 2 tie at 20 and 2 came later, so 2 is shown.
    for (size_t i = 0; i < c.Priorities.size(); ++i) {
        cameras.push_back(&AddCamera("C" + std::to_string(i), c.Priorities[i]));
    }
    Step();
    EXPECT_EQ(Brain.ActiveCamera(), cameras[static_cast<size_t>(c.Expected)]);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrioritySelection,
                         ::testing::Values(PriorityCase{"Single", {10}, 0},
                                           PriorityCase{"HighestFirst", {30, 10, 20}, 0},
                                           PriorityCase{"HighestLast", {10, 20, 30}, 2},
                                           PriorityCase{"NegativePriorities", {-5, -1, -3}, 1},
                                           PriorityCase{"TieGoesToTheLatest", {10, 10}, 1},
                                           PriorityCase{"TieAmongTheHighest", {20, 5, 20, 10}, 2}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Selection, ReactivatingAnOlderCameraMakesItTheLatest) {
    VirtualCamera& a = AddCamera("A", 10);
    VirtualCamera& b = AddCamera("B", 10);
    Step();
    ASSERT_EQ(Brain.ActiveCamera(), &b);
    a.GetObject().SetActive(false);
    // No update runs between off and on, yet this must count as a new activation. Comparing
    // activity once per frame would miss it.
    a.GetObject().SetActive(true);
    Step();
    EXPECT_EQ(Brain.ActiveCamera(), &a);
    // Disabling the component counts the same as deactivating the object.
    b.SetEnabled(false);
    b.SetEnabled(true);
    Step();
    EXPECT_EQ(Brain.ActiveCamera(), &b);
}

TEST_F(Selection, RaisingAPriorityAtRunTimeSwitches) {
    VirtualCamera& menu = AddCamera("Menu", 20);
    VirtualCamera& level = AddCamera("Level1", 10);
    Step();
    ASSERT_EQ(Brain.ActiveCamera(), &menu);
    // Priority is a plain field and nothing is notified of the write, so the next update has to
    // read it afresh.
    level.Priority = 21;
    Step();
    EXPECT_EQ(Brain.ActiveCamera(), &level);
}

TEST_F(Selection, DeactivatingTheShownCameraHandsOverToTheNext) {
    Brain.DefaultBlend = {BlendStyle::Linear, 1.0f};
    VirtualCamera& low = AddCamera("Low", 10, {0, 0, 0});
    VirtualCamera& high = AddCamera("High", 20, {10, 0, 0});
    std::vector<std::pair<VirtualCamera*, VirtualCamera*>> changes;
    Brain.ActiveCameraChanged = [&](VirtualCamera* from, VirtualCamera* to) {
        changes.emplace_back(from, to);
    };
    Step();
    ASSERT_EQ(Brain.ActiveCamera(), &high);
    high.GetObject().SetActive(false);
    // This update selects Low and starts the blend at progress 0. The output is therefore still
    // High's position, although High is no longer live.
    Step();
    EXPECT_EQ(Brain.ActiveCamera(), &low);
    EXPECT_FALSE(high.IsLive());
    // The hand-over blends from where the old camera was.
    EXPECT_TRUE(Brain.IsBlending());
    EXPECT_EQ(Brain.BlendSource(), &high);
    ExpectNear(Brain.OutputPosition(), {10, 0, 0}, 1e-5f);
    // The first change comes from null, as nothing was shown before.
    const std::vector<std::pair<VirtualCamera*, VirtualCamera*>> expected = {{nullptr, &high}, {&high, &low}};
    EXPECT_EQ(changes, expected);
}

TEST_F(Selection, DestroyingTheShownCameraHandsOverFromTheLastShownPose) {
    Brain.DefaultBlend = {BlendStyle::Linear, 1.0f};
    VirtualCamera& low = AddCamera("Low", 10, {0, 0, 0});
    VirtualCamera& high = AddCamera("High", 20, {10, 0, 0});
    Step();
    World.Destroy(high.GetObject());
    World.FlushDestroyed();
    // Half a second passes in the frame that starts the blend, but it does not count towards it,
    // so the view is still at 10. The next half of the 1 s blend brings it to 5.
    Step(0.5f);
    EXPECT_EQ(Brain.ActiveCamera(), &low);
    EXPECT_TRUE(Brain.IsBlending());
    // The camera is gone and cannot be named as source; the blend runs from the pose the brain
    // last showed.
    EXPECT_EQ(Brain.BlendSource(), nullptr);
    ExpectNear(Brain.OutputPosition(), {10, 0, 0}, 1e-5f);
    Step(0.5f);
    ExpectNear(Brain.OutputPosition(), {5, 0, 0}, 1e-4f);
}

TEST_F(Selection, WithNoLiveCameraTheViewStaysWhereItWas) {
    VirtualCamera& only = AddCamera("Only", 10, {3, 4, 5});
    int changes = 0;
    Brain.ActiveCameraChanged = [&](VirtualCamera*, VirtualCamera*) { ++changes; };
    Step();
    World.Destroy(only.GetObject());
    World.FlushDestroyed();
    Step();
    // A second update without cameras must not report the loss again, which the count of 2 below
    // depends on.
    Step();
    EXPECT_EQ(Brain.ActiveCamera(), nullptr);
    // There is nothing to blend towards, so the brain holds the last view.
    EXPECT_FALSE(Brain.IsBlending());
    ExpectNear(Brain.OutputPosition(), {3, 4, 5}, 1e-6f);
    ExpectNear(Eye.GetTransform().Position(), {3, 4, 5}, 1e-6f);
    EXPECT_EQ(changes, 2);  // shown, then lost
}

TEST_F(Selection, ABrainWithoutCamerasLeavesItsTransformAlone) {
    Eye.GetTransform().SetPosition({1, 2, 3});
    Step();
    // Until a camera has been shown there is no pose to write. Writing a default one would move
    // the object to the origin.
    EXPECT_FALSE(Brain.HasOutput());
    ExpectNear(Eye.GetTransform().Position(), {1, 2, 3}, 0.0f);
}

TEST_F(Selection, OutputGoesToTheTransformAndTheFieldOfViewSink) {
    VirtualCamera& camera = AddCamera("Wide", 10, {1, 2, 3});
    camera.GetTransform().SetEulerAngles({0, 90, 0});
    camera.FieldOfView = 75.0f;
    std::vector<float> seen;
    // Called on each update, even when the value has not changed: two frames give two equal
    // entries.
    Brain.FieldOfViewSink = [&](float fov) { seen.push_back(fov); };
    Step(kFrame, 2);
    ExpectNear(Eye.GetTransform().Position(), {1, 2, 3}, 1e-6f);
    ExpectNear(Eye.GetTransform().Forward(), {1, 0, 0}, 1e-5f);
    EXPECT_FLOAT_EQ(Brain.OutputFieldOfView(), 75.0f);
    EXPECT_EQ(seen, (std::vector<float>{75.0f, 75.0f}));
}

TEST_F(Selection, WithoutASinkTheRenderingCameraOnTheBrainTakesTheFieldOfView) {
    // The rendering component, not a virtual camera. It sits on the brain's own object, which is
    // where the brain looks when no sink is set.
    auto& lens = Eye.AddComponent<engine::Camera>();
    AddCamera("Wide", 10).FieldOfView = 62.0f;
    Step();
    EXPECT_FLOAT_EQ(lens.FieldOfView, 62.0f);
}

// A scene where the cameras exist before any brain: the first brain finds them.
TEST(CameraRegistryLife, ABrainAddedLaterFindsTheLiveCamerasInHierarchyOrder) {
    Scene world;
    auto& first = world.CreateObject("First").AddComponent<VirtualCamera>();
    auto& second = world.CreateObject("Second").AddComponent<VirtualCamera>();
    auto& sleeping = world.CreateObject("Sleeping").AddComponent<VirtualCamera>();
    // Would win by far if inactive cameras took part in the selection.
    sleeping.Priority = 99;
    sleeping.GetObject().SetActive(false);
    // Virtual cameras alone do not create the registry, so the brain added next has to find those
    // already in the scene.
    EXPECT_EQ(world.GetService<CameraRegistry>(), nullptr);
    auto& brain = world.CreateObject("Main Camera").AddComponent<CameraBrain>();
    AdvanceCameras(world, kFrame, kFrame);
    // First and Second have equal priority. Neither was registered when it was activated, so
    // hierarchy order stands in for activation order and the later one wins.
    EXPECT_EQ(brain.ActiveCamera(), &second);
    first.GetObject().SetActive(false);
    // Now that a registry exists, activation is tracked directly and First becomes the latest.
    first.GetObject().SetActive(true);
    AdvanceCameras(world, kFrame, kFrame);
    EXPECT_EQ(brain.ActiveCamera(), &first);
}

TEST(CameraRegistryLife, TheRegistryLeavesWithTheLastBrainAndPassesToAnother) {
    Scene world;
    auto& camera = world.CreateObject("Cam").AddComponent<VirtualCamera>();
    auto& owner = world.CreateObject("Owner").AddComponent<CameraBrain>();
    auto& spare = world.CreateObject("Spare").AddComponent<CameraBrain>();
    CameraRegistry* registry = world.GetService<CameraRegistry>();
    ASSERT_NE(registry, nullptr);
    // Both brains share one registry, listed in the order they were added.
    EXPECT_EQ(registry->Brains(), (std::vector<CameraBrain*>{&owner, &spare}));

    world.Destroy(owner.GetObject());
    world.FlushDestroyed();
    // The same pointer as before: the registry outlives the brain that brought it and is not
    // rebuilt, so its list of cameras carries over to the spare.
    EXPECT_EQ(world.GetService<CameraRegistry>(), registry);
    // Moved after the hand-over, so the spare must read the camera's present position and not an
    // older one.
    camera.GetTransform().SetPosition({0, 7, 0});
    AdvanceCameras(world, kFrame, kFrame);
    EXPECT_EQ(spare.ActiveCamera(), &camera);
    ExpectNear(spare.OutputPosition(), {0, 7, 0}, 0.0f);

    world.Destroy(spare.GetObject());
    world.FlushDestroyed();
    EXPECT_EQ(world.GetService<CameraRegistry>(), nullptr);
    // Cameras going and coming without a brain are harmless.
    camera.GetObject().SetActive(false);
    // Activation normally reports to the registry. Here there is none, and both this and the
    // update that follows have to cope with its absence.
    camera.GetObject().SetActive(true);
    AdvanceCameras(world, kFrame, kFrame);
}

TEST(CameraRegistryLife, OnlyRunningBrainsAreAdvanced) {
    Scene world;
    auto& camera = world.CreateObject("Cam").AddComponent<VirtualCamera>();
    auto& brain = world.CreateObject("Main Camera").AddComponent<CameraBrain>();
    // A disabled brain is skipped by the update, so it selects nothing. Once enabled it picks the
    // waiting camera on the next update.
    brain.SetEnabled(false);
    AdvanceCameras(world, kFrame, kFrame);
    EXPECT_EQ(brain.ActiveCamera(), nullptr);
    brain.SetEnabled(true);
    AdvanceCameras(world, kFrame, kFrame);
    EXPECT_EQ(brain.ActiveCamera(), &camera);
}

}  // namespace
}  // namespace engine::camera::testing
