// Virtual cameras on their own: following with damping, offsets in world and target space, warps, looking
// at a target, and how time scale reaches them through the brain.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "CameraFixture.h"

namespace engine::camera::testing {
namespace {

using Following = CameraFixture;

// Steps a scene with a moving shovel and compares virtual camera poses with goals worked out by
// hand. A first Step puts a camera exactly on its goal; the shovel is then moved, and later steps
// show how much of the gap the damping leaves. That first Step matters: without it a camera would
// snap to the new place and no damping would be seen. Two parameterized suites cover look
// directions and the choice between scaled and real time. Expected positions are the shovel's
// position plus this offset unless a test uses target space.
constexpr glm::vec3 kOffset{0, 2, -6};

TEST_F(Following, DampingClosesTheGapAndArrivesWithinTheDampingTime) {
    VirtualCamera& camera = AddFollower("Chase", kOffset, glm::vec3(0.5f));
    Step();
    ExpectNear(camera.State().Position, kOffset, 0.0f, "a camera going live starts on its goal");
    Shovel.GetTransform().SetPosition({10, 0, 0});
    // The jump is 10 long, so even the first frame has to close part of it to pass the check
    // below.
    float previousGap = 10.0f;
    for (int frame = 1; frame <= 30; ++frame) {
        Step();
        // FollowGoal is where the camera would stand without damping, so this is the distance
        // still to travel.
        float gap = glm::length(camera.FollowGoal() - camera.State().Position);
        EXPECT_LT(gap, previousGap) << "frame " << frame;
        EXPECT_GT(gap, 0.0f) << "frame " << frame;
        previousGap = gap;
    }
    // One damping time leaves 1% of the jump.
    ExpectNear(camera.State().Position, glm::vec3(10, 0, 0) + kOffset, 0.1f + 1e-3f);
    // The lower bound catches damping that is too quick: 30 frames at 1/60 s are exactly one
    // damping time of 0.5 s, which leaves 0.1 of the 10.
    EXPECT_GT(previousGap, 0.1f - 1e-3f);
    // Another second is two more damping times, so the gap shrinks to about 10 * 0.01^3 = 0.00001.
    Step(kFrame, 60);
    ExpectNear(camera.State().Position, glm::vec3(10, 0, 0) + kOffset, 1e-3f);
    ExpectNear(camera.GetTransform().Position(), camera.State().Position, 0.0f,
               "the transform carries the pose");
}

// Covers the same half second as 15 long frames and as 60 short ones. With a damping time of 0.8 s
// roughly 0.56 of the 10 is still open by then, so the two runs are compared in mid-travel and not
// after both have arrived.
TEST_F(Following, DampingDoesNotDependOnTheFrameRate) {
    VirtualCamera& camera = AddFollower("Chase", kOffset, glm::vec3(0.8f));
    Step();
    Shovel.GetTransform().SetPosition({10, 0, 0});
    Step(1.0f / 30.0f, 15);
    glm::vec3 at30 = camera.State().Position;

    Shovel.GetTransform().SetPosition({0, 0, 0});
    // Puts the camera back on the starting goal at the next step. Otherwise the second run would
    // begin from wherever the first one ended.
    camera.PreviousStateIsValid = false;
    Step();
    Shovel.GetTransform().SetPosition({10, 0, 0});
    Step(1.0f / 120.0f, 60);
    ExpectNear(camera.State().Position, at30, 1e-3f);
}

TEST_F(Following, ZeroDampingIsRigid) {
    VirtualCamera& camera = AddFollower("Rigid", kOffset);
    Step();
    // The jumps get longer, the last one over 100 units, and each must be covered in a single
    // frame.
    for (glm::vec3 p : {glm::vec3(3, 0, 0), glm::vec3(-50, 4, 12), glm::vec3(0, -100, 0)}) {
        Shovel.GetTransform().SetPosition(p);
        Step();
        ExpectNear(camera.State().Position, p + kOffset, 1e-4f);
    }
}

// X and z have no damping and arrive at once. On y one frame is 1/60 of the damping time, which
// closes about 7% of the 5 units: y goes from 2 to roughly 2.37, inside the bounds.
TEST_F(Following, DampingIsPerAxis) {
    VirtualCamera& camera = AddFollower("Chase", kOffset, {0, 1, 0});
    Step();
    Shovel.GetTransform().SetPosition({5, 5, 5});
    Step();
    glm::vec3 p = camera.State().Position;
    EXPECT_NEAR(p.x, 5.0f, 1e-4f);
    EXPECT_NEAR(p.z, 5.0f + kOffset.z, 1e-4f);
    EXPECT_GT(p.y, kOffset.y);
    EXPECT_LT(p.y, kOffset.y + 1.0f);
}

TEST_F(Following, AnOffsetInTargetSpaceTurnsWithTheTarget) {
    VirtualCamera& world = AddFollower("World", kOffset);
    VirtualCamera& local = AddFollower("Local", kOffset);
    local.FollowOffsetSpace = OffsetSpace::Target;
    Shovel.GetTransform().SetPosition({1, 0, 1});
    Shovel.GetTransform().SetEulerAngles({0, 90, 0});  // the shovel now faces +x
    Step();
    ExpectNear(world.State().Position, glm::vec3(1, 0, 1) + kOffset, 1e-5f);
    // A yaw of 90 degrees turns +z into +x, so the offset (0, 2, -6) becomes (-6, 2, 0) and the
    // camera stands at (-5, 2, 1). The world-space camera ignores the turn and stands at (1, 2,
    // -5).
    ExpectNear(local.State().Position, {1 - 6, 2, 1}, 1e-5f);
}

TEST_F(Following, DampingInTargetSpaceRunsAlongTheTargetsAxes) {
    // Rigid across the shovel, damped along its forward axis.
    VirtualCamera& camera = AddFollower("Local", {0, 0, -6}, {0, 0, 1});
    camera.FollowOffsetSpace = OffsetSpace::Target;
    Shovel.GetTransform().SetEulerAngles({0, 90, 0});
    Step();
    Shovel.GetTransform().SetPosition({4, 0, 3});  // 4 along its forward, 3 to its left
    Step();
    // The goal moved from (-6, 0, 0) to (-2, 0, 3). The damped local z axis lies along world x, so
    // x lags while z is already there. Damping along world axes would give the reverse.
    glm::vec3 p = camera.State().Position;
    EXPECT_NEAR(p.z, 3.0f, 1e-4f);
    EXPECT_GT(p.x, -6.0f);
    EXPECT_LT(p.x, -2.0f);
}

TEST_F(Following, AWarpSnapsInsteadOfDampingAcrossTheJump) {
    VirtualCamera& camera = AddFollower("Chase", kOffset, glm::vec3(2.0f));
    VirtualCamera& other = AddFollower("Other", kOffset, glm::vec3(2.0f));
    // Without a target this camera keeps its own transform. It has the same priority and was added
    // later, so it is the one shown; Chase is updated all the same.
    other.Follow = nullptr;
    other.GetTransform().SetPosition({0, 50, 0});
    Step();
    Shovel.GetTransform().SetPosition({100, 0, 0});
    OnTargetObjectWarped(World, Shovel.GetTransform(), {100, 0, 0});
    // The flag drops during the call itself. The snap happens at the next step, which also makes
    // the state valid again.
    EXPECT_FALSE(camera.PreviousStateIsValid);
    EXPECT_TRUE(other.PreviousStateIsValid) << "a camera not on the target ignores the warp";
    Step();
    ExpectNear(camera.State().Position, glm::vec3(100, 0, 0) + kOffset, 1e-4f);
    ExpectNear(other.State().Position, {0, 50, 0}, 0.0f);
    // Afterwards it damps again.
    Shovel.GetTransform().SetPosition({110, 0, 0});
    Step();
    // Starting at 100, one frame with a damping time of 2 s covers about 0.4 of the 10 units. A
    // second snap would give 110.
    EXPECT_LT(camera.State().Position.x, 105.0f);
}

// Clearing the flag by hand does for one camera what a warp does for those on the warped target.
TEST_F(Following, ClearingPreviousStateSnapsToo) {
    VirtualCamera& camera = AddFollower("Chase", kOffset, glm::vec3(2.0f));
    Step();
    Shovel.GetTransform().SetPosition({0, 0, 40});
    camera.PreviousStateIsValid = false;
    Step();
    ExpectNear(camera.State().Position, glm::vec3(0, 0, 40) + kOffset, 1e-4f);
}

TEST_F(Following, ACameraGoingLiveStartsOnItsGoal) {
    VirtualCamera& camera = AddFollower("Chase", kOffset, glm::vec3(2.0f));
    Step();
    camera.GetObject().SetActive(false);
    Shovel.GetTransform().SetPosition({-30, 0, 0});
    // Ten frames pass with no live camera. The state must stay as it was, so that the step after
    // reactivation can be seen to snap 30 units instead of damping from the old place.
    Step(kFrame, 10);
    ExpectNear(camera.State().Position, kOffset, 0.0f, "not live, not moved");
    camera.GetObject().SetActive(true);
    Step();
    ExpectNear(camera.State().Position, glm::vec3(-30, 0, 0) + kOffset, 1e-4f);
}

TEST_F(Following, WithoutFollowOrLookAtTheCameraKeepsItsOwnPose) {
    VirtualCamera& camera = AddCamera("Still", 10, {1, 2, 3});
    camera.GetTransform().SetEulerAngles({10, 20, 0});
    glm::quat rotation = camera.GetTransform().Rotation();
    Step(kFrame, 3);
    ExpectNear(camera.State().Position, {1, 2, 3}, 0.0f);
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(camera.State().Rotation, rotation)), 1.0f, 1e-6f);
    // Moved by other code (a tween on the menu camera), it shows the new place.
    camera.GetTransform().SetPosition({4, 5, 6});
    // With nothing to follow, the transform is the input of the update, so a move from outside has
    // to reach the brain on the next step.
    Step();
    ExpectNear(Brain.OutputPosition(), {4, 5, 6}, 0.0f);
}

TEST_F(Following, ADestroyedTargetLeavesTheCameraWhereItWas) {
    VirtualCamera& camera = AddFollower("Chase", kOffset);
    camera.LookAt = &Shovel.GetTransform();
    Shovel.GetTransform().SetPosition({7, 0, 0});
    Step();
    glm::quat rotation = camera.State().Rotation;
    World.Destroy(Shovel);
    // Destroy takes effect at the flush. After it the reference tests false, where a raw pointer
    // would dangle, and the camera holds its last pose instead of dropping to the origin.
    World.FlushDestroyed();
    EXPECT_FALSE(camera.Follow);
    Step(kFrame, 5);
    ExpectNear(camera.State().Position, glm::vec3(7, 0, 0) + kOffset, 1e-5f);
    EXPECT_NEAR(std::abs(glm::dot(camera.State().Rotation, rotation)), 1.0f, 1e-6f);
}

struct LookCase {
    const char* Name;
    glm::vec3 Target;  // relative to the camera
};

// googletest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of the type. Without it a failure would show raw bytes.
void PrintTo(const LookCase& c, std::ostream* os) {
    *os << c.Name;
}

class LookingAt : public CameraFixture, public ::testing::WithParamInterface<LookCase> {};

TEST_P(LookingAt, TheForwardAxisPointsAtTheTarget) {
    const LookCase& c = GetParam();
    VirtualCamera& camera = AddCamera("Look", 10, {1, 1, 1});
    camera.LookAt = &Shovel.GetTransform();
    camera.LookAtDamping = 1.0f;  // a camera going live looks straight at it whatever the damping
    // The camera stands off the origin, so aiming along the target's world position instead of the
    // difference would fail.
    Shovel.GetTransform().SetPosition(glm::vec3(1, 1, 1) + c.Target);
    Step();
    glm::vec3 forward = camera.GetTransform().Forward();
    ExpectNear(forward, glm::normalize(c.Target), 1e-5f, "forward");
    ExpectNear(Brain.OutputRotation() * glm::vec3(0, 0, 1), glm::normalize(c.Target), 1e-5f, "brain");
    // Targets at camera height must leave up exactly vertical. Sloping ones tip the up axis, so
    // there the right axis is checked for being level. StraightDown and StraightUp meet neither
    // condition: with x and z both zero they give no heading to level against, and just the
    // forward axis is tested.
    if (std::abs(c.Target.y) < 1e-3f) {
        ExpectNear(camera.GetTransform().Up(), {0, 1, 0}, 1e-5f, "no roll");
    } else if (std::abs(c.Target.x) + std::abs(c.Target.z) > 1e-3f) {
        EXPECT_NEAR(camera.GetTransform().Right().y, 0.0f, 1e-5f) << "the horizon stays level";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LookingAt,
                         ::testing::Values(LookCase{"Ahead", {0, 0, 5}}, LookCase{"Right", {5, 0, 0}},
                                           LookCase{"Behind", {0, 0, -5}}, LookCase{"Left", {-2, 0, 0}},
                                           LookCase{"DownAndAhead", {0, -3, 3}},
                                           LookCase{"UpAndBehindLeft", {-2, 4, -1}},
                                           LookCase{"StraightDown", {0, -8, 0}},
                                           LookCase{"StraightUp", {0, 8, 0}}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Following, LookAtDampingTurnsGradually) {
    VirtualCamera& camera = AddCamera("Look", 10, {0, 0, 0});
    camera.LookAt = &Shovel.GetTransform();
    camera.LookAtDamping = 0.5f;
    Shovel.GetTransform().SetPosition({0, 0, 5});
    Step();
    Shovel.GetTransform().SetPosition({5, 0, 0});
    Step();
    float yaw = camera.GetTransform().EulerAngles().y;
    // The turn is 90 degrees. One frame at 0.5 s damping covers about 14% of it, near 13 degrees,
    // so the bounds exclude both standing still and snapping.
    EXPECT_GT(yaw, 0.5f);
    EXPECT_LT(yaw, 45.0f);
    Step(kFrame, 120);
    EXPECT_NEAR(camera.GetTransform().EulerAngles().y, 90.0f, 0.05f);
}

// After four frames the camera has covered roughly 1.4 of the 3 units. Aiming has to come after
// the move and start from that lagging position: a direction taken from the goal would be (0, -2,
// 6), without the sideways part needed here.
TEST_F(Following, FollowAndLookAtTogetherAimFromTheDampedPlace) {
    VirtualCamera& camera = AddFollower("Chase", kOffset, glm::vec3(0.5f));
    camera.LookAt = &Shovel.GetTransform();
    camera.LookAtDamping = 0.0f;
    Step();
    Shovel.GetTransform().SetPosition({3, 0, 0});
    Step(kFrame, 4);
    glm::vec3 toTarget = glm::normalize(Shovel.GetTransform().Position() - camera.State().Position);
    ExpectNear(camera.GetTransform().Forward(), toTarget, 1e-5f);
}

struct TimeCase {
    const char* Name;
    bool IgnoreTimeScale;
    float Scaled;
    float Unscaled;
    // One expectation for both damping and blend, since the brain drives them with the same time
    // step.
    bool Moves;
};

void PrintTo(const TimeCase& c, std::ostream* os) {
    *os << c.Name;
}

class TimeScale : public CameraFixture, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(TimeScale, PausedTimeFreezesDampingAndBlendsUnlessIgnored) {
    const TimeCase& c = GetParam();
    Brain.IgnoreTimeScale = c.IgnoreTimeScale;
    Brain.DefaultBlend = {BlendStyle::Linear, 1.0f};
    VirtualCamera& camera = AddFollower("Chase", kOffset, glm::vec3(0.5f));
    VirtualCamera& rigid = AddFollower("Rigid", {0, 0, -1});
    rigid.Priority = 5;
    Step();
    Shovel.GetTransform().SetPosition({10, 0, 0});
    // Starts a blend away from Chase. Chase is no longer the active camera but is still live, so
    // its damping can be read as well.
    rigid.Priority = 20;
    // Ten frames, because the first one merely starts the blend at progress 0.
    Step(c.Scaled, 10, c.Unscaled);
    bool moved = camera.State().Position.x > 0.0f;
    EXPECT_EQ(moved, c.Moves) << "damping";
    EXPECT_EQ(Brain.BlendProgress() > 0.0f, c.Moves) << "blend";
    // A rigid camera stays on its target even while paused.
    ExpectNear(rigid.State().Position, {10, 0, -1}, 1e-5f);
}

// The last case runs scaled time and stops real time. Nothing may move there, which shows that the
// brain switches clocks instead of using whichever is running.
INSTANTIATE_TEST_SUITE_P(Cases, TimeScale,
                         ::testing::Values(TimeCase{"Running", false, kFrame, kFrame, true},
                                           TimeCase{"Paused", false, 0.0f, kFrame, false},
                                           TimeCase{"PausedButIgnoringTimeScale", true, 0.0f, kFrame, true},
                                           TimeCase{"IgnoringTimeScaleUsesRealTime", true, kFrame, 0.0f,
                                                    false}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace engine::camera::testing
