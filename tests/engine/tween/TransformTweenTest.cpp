/*
 * Runs tweens on real scene transforms and checks moves, turns, punches, shakes and jumps in the
 * middle and at the end, then what happens when a target is destroyed. Scene owns the objects, the
 * manager owns the tweens, and Step is the only source of time. Tests that check exact positions
 * on the way set linear easing, so the expected values can be worked out by hand. End positions
 * are often compared exactly, because effects such as punches and shakes must leave no offset
 * behind. Removing an object takes two calls, Destroy and then FlushDestroyed, before the next
 * step.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"

namespace engine::tween {
namespace {

using Calls = std::vector<std::string>;

// Compares component by component, so eps limits the error on each axis and not the distance.
bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    return glm::all(glm::epsilonEqual(a, b, eps));
}
// A quaternion and its negative are the same rotation, so the sign of the dot product is dropped.
// The dot is the cosine of half the angle between the two, and this limit lets through about half
// a degree. Both must have unit length.
bool SameTurn(const glm::quat& a, const glm::quat& b) {
    return std::abs(glm::dot(a, b)) > 1 - 1e-5f;
}

class TransformTweenTest : public ::testing::Test {
protected:
    // The position is local, so with a parent it is an offset from that parent. The scene keeps
    // the object; the reference is good until it is destroyed.
    Transform& Make(const char* name, const glm::vec3& localPosition = glm::vec3(0),
                    SceneObject* parent = nullptr) {
        Transform& t = scene.CreateObject(name, parent).GetTransform();
        t.SetLocalPosition(localPosition);
        return t;
    }
    void Step(float seconds) { tweens.Update(seconds, seconds); }
    std::function<void()> Note(std::string what) {
        return [this, what] { calls.push_back(what); };
    }

    Scene scene;
    TweenManager tweens;
    Calls calls;
};

// Read picks world or local space to match the tween under test, as Half and End are given in that
// space.
struct MoveCase {
    const char* Name;
    std::function<Tween(TweenManager&, Transform&)> Make;
    std::function<glm::vec3(const Transform&)> Read;
    glm::vec3 Half;
    glm::vec3 End;
};

// Halfway values are midpoints between start and goal: Move goes from (10, 0, 0) to (12, 4, 0) and
// passes (11, 2, 0), while LocalMove starts from 0. Scales start at 1, so halfway to 3 is 2. The
// single-axis forms must leave the other two axes alone.
TEST_F(TransformTweenTest, MovesAndScalesReachTheirGoals) {
    // The child starts at its parent's origin, the parent stands at (10, 0, 0).
    const auto world = [](const Transform& t) { return t.Position(); };
    const auto local = [](const Transform& t) { return t.LocalPosition(); };
    const auto scale = [](const Transform& t) { return t.LocalScale(); };
    const MoveCase cases[] = {
        {"Move",
         [](TweenManager& m, Transform& t) {
             return m.Move(t, {12, 4, 0}, 1);
         },
         world,
         {11, 2, 0},
         {12, 4, 0}},
        {"LocalMove",
         [](TweenManager& m, Transform& t) {
             return m.LocalMove(t, {2, 4, 0}, 1);
         },
         local,
         {1, 2, 0},
         {2, 4, 0}},
        {"MoveX",
         [](TweenManager& m, Transform& t) { return m.MoveX(t, 14, 1); },
         world,
         {12, 0, 0},
         {14, 0, 0}},
        {"MoveY",
         [](TweenManager& m, Transform& t) { return m.MoveY(t, 4, 1); },
         world,
         {10, 2, 0},
         {10, 4, 0}},
        {"MoveZ",
         [](TweenManager& m, Transform& t) { return m.MoveZ(t, -4, 1); },
         world,
         {10, 0, -2},
         {10, 0, -4}},
        {"LocalMoveX",
         [](TweenManager& m, Transform& t) { return m.LocalMoveX(t, 2, 1); },
         local,
         {1, 0, 0},
         {2, 0, 0}},
        {"LocalMoveY",
         [](TweenManager& m, Transform& t) { return m.LocalMoveY(t, 2, 1); },
         local,
         {0, 1, 0},
         {0, 2, 0}},
        {"LocalMoveZ",
         [](TweenManager& m, Transform& t) { return m.LocalMoveZ(t, 2, 1); },
         local,
         {0, 0, 1},
         {0, 0, 2}},
        {"Scale",
         [](TweenManager& m, Transform& t) { return m.Scale(t, glm::vec3(3, 1, 1), 1); },
         scale,
         {2, 1, 1},
         {3, 1, 1}},
        {"ScaleUniform",
         [](TweenManager& m, Transform& t) { return m.Scale(t, 3.0f, 1); },
         scale,
         {2, 2, 2},
         {3, 3, 3}},
    };
    SceneObject& parent = scene.CreateObject("Parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    for (const MoveCase& c : cases) {
        // A new child for each case, so that no case starts from where the one before it ended.
        Transform& t = Make(c.Name, glm::vec3(0), &parent);
        c.Make(tweens, t).SetEase(Ease::Linear);
        Step(0.5f);
        EXPECT_TRUE(Near(c.Read(t), c.Half)) << c.Name;
        Step(0.5f);
        EXPECT_TRUE(Near(c.Read(t), c.End)) << c.Name;
        EXPECT_EQ(tweens.ActiveCount(), 0u) << c.Name;
    }
}

// The parent is turned by 90 degrees, so the lid starts at 90 in the world and passes 135 on its
// way to 180. That goal equals 90 in local space, where the second tween picks up and turns back
// to 0, leaving only the parent's 90 in the world.
TEST_F(TransformTweenTest, RotationsTurnInWorldOrLocalSpace) {
    SceneObject& parent = scene.CreateObject("Turntable");
    parent.GetTransform().SetLocalRotation(QuatFromEuler({0, 90, 0}));
    Transform& t = Make("Lid", glm::vec3(0), &parent);

    tweens.Rotate(t, {0, 180, 0}, 1).SetEase(Ease::Linear);
    Step(0.5f);
    EXPECT_TRUE(SameTurn(t.Rotation(), QuatFromEuler({0, 135, 0})));
    Step(0.5f);
    EXPECT_TRUE(SameTurn(t.LocalRotation(), QuatFromEuler({0, 90, 0})));

    tweens.LocalRotate(t, {0, 0, 0}, 1).SetEase(Ease::Linear);
    Step(0.5f);
    EXPECT_TRUE(SameTurn(t.LocalRotation(), QuatFromEuler({0, 45, 0})));
    Step(0.5f);
    EXPECT_TRUE(SameTurn(t.Rotation(), QuatFromEuler({0, 90, 0})));
}

// Turning to 270 is shorter backwards by 90, so halfway is -45. In FastBeyond360 the angle itself
// is tweened: 0.25 of 720 is 180 and 0.375 is 270. The points on the way matter, since 720 degrees
// ends in the same pose as no turn at all.
TEST_F(TransformTweenTest, RotationTakesTheShortestWayUnlessAskedToGoBeyond360) {
    Transform& t = Make("Coin");
    tweens.LocalRotate(t, {0, 270, 0}, 1).SetEase(Ease::Linear);
    Step(0.5f);
    EXPECT_TRUE(SameTurn(t.LocalRotation(), QuatFromEuler({0, -45, 0})));
    tweens.KillAll();

    // The killed tween leaves the coin at -45, and the next one starts from the current rotation,
    // so it is reset first.
    t.SetLocalRotation(glm::quat(1, 0, 0, 0));
    tweens.LocalRotate(t, {0, 720, 0}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Step(0.25f);
    EXPECT_TRUE(Near(t.Forward(), {0, 0, -1}));  // half a turn after a quarter of the time
    Step(0.125f);
    EXPECT_TRUE(Near(t.Forward(), {-1, 0, 0}));
    Step(0.625f);
    EXPECT_TRUE(Near(t.Forward(), {0, 0, 1}));
}

// The offset is added to the start, 30 + 90 = 120; taken as an absolute goal, the same call would
// end at 90.
TEST_F(TransformTweenTest, RelativeRotationTurnsByTheOffset) {
    Transform& t = Make("Crank");
    t.SetLocalRotation(QuatFromEuler({0, 30, 0}));
    tweens.LocalRotate(t, {0, 90, 0}, 1).SetRelative();
    Step(1);
    EXPECT_TRUE(SameTurn(t.LocalRotation(), QuatFromEuler({0, 120, 0})));
}

TEST_F(TransformTweenTest, PunchSwingsAroundTheStartAndReturnsExactly) {
    // One oscillation, no ease: out to 0.75 of the punch at a quarter, back past the start by 0.25 at three
    // quarters (the linear decay times the swing).
    Transform& t = Make("Shovel", {1, 2, 3});
    tweens.PunchPosition(t, {0, 1, 0}, 1, 1, 1).SetEase(Ease::Linear);
    // The start is y = 2 and the swing is at its full 1 here, so the decay alone gives 2 + 0.75.
    // At three quarters the swing is -1 and the decay 0.25, hence 1.75.
    Step(0.25f);
    EXPECT_NEAR(t.LocalPosition().y, 2.75f, 1e-5f);
    Step(0.5f);
    EXPECT_NEAR(t.LocalPosition().y, 1.75f, 1e-5f);
    Step(0.25f);
    EXPECT_EQ(t.LocalPosition(), glm::vec3(1, 2, 3));
}

// With some elasticity, each oscillation crosses the start in its middle and at its end, and the
// last end is the finish, so there are 2 * vibrato - 1 changes: 3 gives 5 and 5 gives 9. With
// elasticity 0 the swings stay on the punch side and the sign does not change.
TEST_F(TransformTweenTest, PunchVibratoAndElasticityShapeTheSwings) {
    struct Case {
        int Vibrato;
        float Elasticity;
        int SignChanges;
        bool GoesPastTheStart;
    };
    for (const Case& c : {Case{3, 1, 5, true}, Case{5, 0.5f, 9, true}, Case{4, 0, 0, false}}) {
        Transform& t = Make("Button", {0, 0, 0});
        tweens.PunchPosition(t, {0, 1, 0}, 1, c.Vibrato, c.Elasticity).SetEase(Ease::Linear);
        int changes = 0;
        float lastSign = 0, lowest = 0, highest = 0;
        for (int i = 0; i < 256; ++i) {
            // A step of 1/256 is exact in binary, so 256 of them add up to exactly 1 and the punch
            // finishes inside the loop.
            Step(1.0f / 256);
            const float y = t.LocalPosition().y;
            lowest = std::min(lowest, y);
            highest = std::max(highest, y);
            // Samples next to the start are skipped, or rounding noise around zero would count as
            // crossings.
            if (std::abs(y) > 1e-6f) {
                const float sign = y > 0 ? 1.0f : -1.0f;
                // A lastSign of 0 means no swing has been seen yet, so the first one is not a
                // change.
                changes += (lastSign != 0 && sign != lastSign) ? 1 : 0;
                lastSign = sign;
            }
        }
        EXPECT_EQ(changes, c.SignChanges) << c.Vibrato << "/" << c.Elasticity;
        EXPECT_EQ(lowest < -0.01f, c.GoesPastTheStart) << c.Vibrato << "/" << c.Elasticity;
        EXPECT_GT(highest, 0.5f);
        EXPECT_EQ(t.LocalPosition(), glm::vec3(0));
    }
}

TEST_F(TransformTweenTest, PunchScaleAndRotationReturnToTheStart) {
    Transform& t = Make("Coin");
    t.SetLocalScale(glm::vec3(2));
    t.SetLocalRotation(QuatFromEuler({0, 30, 0}));
    const glm::quat start = t.LocalRotation();
    tweens.PunchScale(t, glm::vec3(0.5f), 0.5f);
    tweens.PunchRotation(t, {0, 0, 20}, 0.5f);
    Step(0.125f);
    EXPECT_FALSE(Near(t.LocalScale(), glm::vec3(2)));
    EXPECT_FALSE(SameTurn(t.LocalRotation(), start));
    Step(0.375f);
    EXPECT_EQ(t.LocalScale(), glm::vec3(2));
    EXPECT_TRUE(SameTurn(t.LocalRotation(), start));
}

// A and B share a seed and must match exactly on each step, while C has another seed and must
// leave their path. The strength limits each axis on its own, to 1 in x and 0.5 in y.
TEST_F(TransformTweenTest, ShakeIsDeterministicBoundedAndEndsAtTheStart) {
    Transform& a = Make("CameraA");
    Transform& b = Make("CameraB");
    Transform& c = Make("CameraC");
    tweens.ShakePosition(a, glm::vec3(1, 0.5f, 0), 1, 10, 90, 42);
    tweens.ShakePosition(b, glm::vec3(1, 0.5f, 0), 1, 10, 90, 42);
    tweens.ShakePosition(c, glm::vec3(1, 0.5f, 0), 1, 10, 90, 7);
    bool differs = false, moved = false;
    for (int i = 0; i < 64; ++i) {
        Step(1.0f / 64);
        const glm::vec3 p = a.LocalPosition();
        EXPECT_EQ(p, b.LocalPosition());
        // Collected over the run, because different shakes may agree at single samples, as they do
        // at the end, where all are back at the start.
        differs = differs || p != c.LocalPosition();
        // The limits below would also hold for a camera that stands still, so real movement has to
        // be seen at least once.
        moved = moved || glm::length(p) > 0.2f;
        EXPECT_LE(std::abs(p.x), 1.0f);
        EXPECT_LE(std::abs(p.y), 0.5f);
        EXPECT_EQ(p.z, 0.0f);  // no strength, no shaking on that axis
    }
    EXPECT_TRUE(differs);
    EXPECT_TRUE(moved);
    EXPECT_EQ(a.LocalPosition(), glm::vec3(0));
}

// Two new managers hand out the same series, so the first shake of one equals the first shake of
// the other. The order of calls counts: C is the second shake of its manager and gets a different
// path from A.
TEST_F(TransformTweenTest, ShakeWithoutSeedFollowsTheManagersOwnSeries) {
    TweenManager other;
    Transform& a = Make("A");
    Transform& b = Make("B");
    Transform& c = Make("C");
    tweens.ShakePosition(a, 1.0f, 1);
    tweens.ShakePosition(c, 1.0f, 1);
    other.ShakePosition(b, 1.0f, 1);
    Step(0.3f);
    other.Update(0.3f, 0.3f);
    EXPECT_EQ(a.LocalPosition(), b.LocalPosition());
    EXPECT_NE(a.LocalPosition(), c.LocalPosition());
}

TEST_F(TransformTweenTest, ShakeOnOneAxisWithNoRandomnessSwingsBackAndForthFading) {
    // 10 points over 1.1 s: point i is reached at i * 0.1 s, at (10 - i + 1) / 10 of the strength.
    Transform& t = Make("Sign");
    // Ten points in 1.1 s make eleven legs of 0.1 s, the last one leading back to the start. Point
    // 1 has the full strength and point 10 a tenth of it.
    tweens.ShakePosition(t, glm::vec3(1, 0, 0), 1.1f, 10, 0, 3).SetEase(Ease::Linear);
    float previous = 0;
    for (int i = 1; i <= 10; ++i) {
        Step(0.1f);
        const float x = t.LocalPosition().x;
        EXPECT_NEAR(std::abs(x), (11 - i) / 10.0f, 1e-3f) << i;
        // There is no earlier point to compare with at the first step, where previous is still 0
        // and the product could not be negative.
        if (i > 1) {
            EXPECT_LT(x * previous, 0) << i;
        }
        previous = x;
    }
}

// The hop is a parabola added to the straight line from start to end. A quarter into a single jump
// it stands at 4 * 0.25 * 0.75 = 0.75 of the power, so y is 1.5. With two jumps the same time is
// the top of the first hop, and 0.5 s is the landing between them. When the end lies 2 higher,
// halfway is 1 from the line plus 2 from the hop.
TEST_F(TransformTweenTest, JumpHopsOverTheLineAndLandsExactly) {
    struct Case {
        int Jumps;
        glm::vec3 End;
        float Time;
        glm::vec3 Expected;
    };
    // From the origin with jump power 2 over 1 s, no ease.
    const Case cases[] = {
        {1, {4, 0, 2}, 0.5f, {2, 2, 1}},  {1, {4, 0, 2}, 0.25f, {1, 1.5f, 0.5f}},
        {2, {4, 0, 0}, 0.25f, {1, 2, 0}}, {2, {4, 0, 0}, 0.5f, {2, 0, 0}},
        {2, {4, 0, 0}, 0.75f, {3, 2, 0}}, {1, {0, 2, 0}, 0.5f, {0, 3, 0}},
    };
    for (const Case& c : cases) {
        Transform& t = Make("Gem");
        tweens.Jump(t, c.End, 2, c.Jumps, 1).SetEase(Ease::Linear);
        Step(c.Time);
        EXPECT_TRUE(Near(t.Position(), c.Expected)) << c.Jumps << " jumps at " << c.Time;
        Step(1 - c.Time);
        EXPECT_EQ(t.Position(), c.End);
    }
}

TEST_F(TransformTweenTest, EasedJumpStillPeaksAtTheJumpPower) {
    Transform& t = Make("Gem", {0, 1, 0});
    tweens.Jump(t, {6, 1, 0}, 3, 1, 1);  // the default ease bends the way across, not the hop
    float peak = 0;
    // Sixty-four equal steps include the exact middle at step 32, so the top is really sampled:
    // start height 1 plus power 3 gives 4.
    for (int i = 0; i < 64; ++i) {
        Step(1.0f / 64);
        peak = std::max(peak, t.Position().y);
    }
    EXPECT_NEAR(peak, 4.0f, 1e-5f);
    EXPECT_EQ(t.Position(), glm::vec3(6, 1, 0));
}

// A tween on a transform can be found through the transform, its scene object or its address. Each
// form must report 2, the move and the scale, and leave the neighbour's tween running.
TEST_F(TransformTweenTest, KillTweensOfReachesTransformTweensByTransformObjectOrAddress) {
    struct Case {
        const char* Form;
        std::function<int(TweenManager&, SceneObject&)> Kill;
    };
    const Case cases[] = {
        {"transform", [](TweenManager& m, SceneObject& o) { return m.KillTweensOf(o.GetTransform()); }},
        {"object", [](TweenManager& m, SceneObject& o) { return m.KillTweensOf(o); }},
        {"address", [](TweenManager& m, SceneObject& o) { return m.KillTweensOf(&o.GetTransform()); }},
    };
    for (const Case& c : cases) {
        SceneObject& chest = scene.CreateObject("Chest");
        Transform& other = Make("Other");
        tweens.Move(chest.GetTransform(), {1, 0, 0}, 1);
        tweens.Scale(chest.GetTransform(), 2.0f, 1);
        tweens.Move(other, {1, 0, 0}, 1);
        EXPECT_TRUE(tweens.IsTweening(chest));
        EXPECT_EQ(c.Kill(tweens, chest), 2) << c.Form;
        EXPECT_FALSE(tweens.IsTweening(chest.GetTransform())) << c.Form;
        EXPECT_TRUE(tweens.IsTweening(other)) << c.Form;
        tweens.KillAll();
    }
}

// Covers four states a tween can be in when its target goes: running, still in its delay, touched
// through its handle after the destruction, and paused. All must end without calling back, since a
// callback could expect the object to be there.
TEST_F(TransformTweenTest, DestroyedTargetKillsItsTweensSilently) {
    SceneObject& chest = scene.CreateObject("Chest");
    Tween moving = tweens.Move(chest.GetTransform(), {5, 0, 0}, 1)
                       .OnUpdate(Note("update"))
                       .OnComplete(Note("complete"))
                       .OnKill(Note("kill"));
    Tween waiting = tweens.Scale(chest.GetTransform(), 2.0f, 1).SetDelay(3).OnKill(Note("kill"));
    Tween handled = tweens.MoveY(chest.GetTransform(), 3, 1).OnKill(Note("kill"));
    Tween paused = tweens.LocalMoveZ(chest.GetTransform(), 1, 1).OnKill(Note("kill")).Pause();
    Step(0.25f);
    // The first step has logged an update, so the log is emptied to make sure that later entries
    // stem from the destruction.
    calls.clear();
    scene.Destroy(chest);
    scene.FlushDestroyed();
    handled.Complete();  // touching a dead target's tween through its handle is safe too
    Step(0.25f);
    EXPECT_FALSE(moving.IsActive());
    EXPECT_FALSE(waiting.IsActive());
    EXPECT_FALSE(handled.IsActive());
    EXPECT_FALSE(paused.IsActive());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// Losing the coin halfway must not stop or shorten the sequence: the counter still goes from 1 to
// its goal of 2, and completion is reported at 1 s as planned.
TEST_F(TransformTweenTest, DestroyedTargetInsideASequenceDropsOnlyThatPart) {
    SceneObject& coin = scene.CreateObject("Coin");
    Transform& counter = Make("Counter");
    Sequence s = tweens.Sequence();
    s.Append(tweens.Move(coin.GetTransform(), {0, 5, 0}, 1).SetEase(Ease::Linear))
        .Join(tweens.MoveX(counter, 2, 1).SetEase(Ease::Linear))
        .OnComplete(Note("complete"));
    Step(0.5f);
    scene.Destroy(coin);
    scene.FlushDestroyed();
    Step(0.5f);
    EXPECT_EQ(counter.Position(), glm::vec3(2, 0, 0));
    EXPECT_EQ(calls, Calls{"complete"});
    EXPECT_FALSE(s.IsActive());
}

}  // namespace
}  // namespace engine::tween
