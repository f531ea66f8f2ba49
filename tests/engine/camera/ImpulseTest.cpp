// Impulses: the envelope, the shake the brain adds to the view, its return to rest, distance fall-off and
// determinism.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "CameraFixture.h"

namespace engine::camera::testing {
namespace {

// Checks camera impulses at two levels. The envelope tests fill in an ImpulseEvent directly and
// evaluate it at chosen ages, with no scene involved. The Shaking tests go the whole way: an
// ImpulseSource generates an event, the CameraRegistry holds it, and AdvanceCameras ages it and
// adds its shake to the brain's output. Durations are counted in kTick steps, which makes the
// frame where a shake ends exact, so the return to rest is compared with == and not with a
// tolerance.
struct EnvelopeCase {
    float Attack;
    float Duration;
    float Decay;
    float Age;
    float Expected;
};

// The rise is linear: age 0.05 of a 0.1 attack gives 0.5. The fall covers the last 0.4 and is
// squared: at 0.8 half of it remains, and 0.5 * 0.5 = 0.25. Ages before the start and from the
// duration onwards give 0.
TEST(ImpulseEnvelope, RisesHoldsAndFallsToNothingWithinTheDuration) {
    for (const EnvelopeCase& c : {
             EnvelopeCase{0.1f, 1.0f, 0.4f, -0.1f, 0.0f},
             EnvelopeCase{0.1f, 1.0f, 0.4f, 0.0f, 0.0f},
             EnvelopeCase{0.1f, 1.0f, 0.4f, 0.05f, 0.5f},
             EnvelopeCase{0.1f, 1.0f, 0.4f, 0.1f, 1.0f},
             EnvelopeCase{0.1f, 1.0f, 0.4f, 0.6f, 1.0f},
             EnvelopeCase{0.1f, 1.0f, 0.4f, 0.8f, 0.25f},
             EnvelopeCase{0.1f, 1.0f, 0.4f, 1.0f, 0.0f},
             EnvelopeCase{0.1f, 1.0f, 0.4f, 5.0f, 0.0f},
             // No attack: full strength at once.
             EnvelopeCase{0.0f, 0.5f, 0.4f, 0.0f, 1.0f},
             // Rise and fall longer than the duration share it in proportion.
             EnvelopeCase{0.6f, 1.0f, 0.6f, 0.25f, 0.5f},
             EnvelopeCase{0.6f, 1.0f, 0.6f, 0.5f, 1.0f},
             EnvelopeCase{0.6f, 1.0f, 0.6f, 0.75f, 0.25f},
         }) {
        ImpulseEvent impulse;
        impulse.Attack = c.Attack;
        impulse.Duration = c.Duration;
        impulse.Decay = c.Decay;
        // In the last three cases attack and decay sum to 1.2 in a duration of 1, so each shrinks
        // to 0.5. The peak falls at 0.5, age 0.25 is halfway up, and age 0.75 is halfway down,
        // squared to 0.25.
        EXPECT_NEAR(impulse.Envelope(c.Age), c.Expected, 1e-5f)
            << "attack " << c.Attack << " duration " << c.Duration << " decay " << c.Decay << " at " << c.Age;
    }
}

TEST(ImpulseEnvelope, StrengthFadesWithDistanceWithinRange) {
    ImpulseEvent impulse;
    impulse.Velocity = {0, -1, 0};
    impulse.Origin = {10, 0, 0};
    impulse.Range = 8.0f;
    impulse.Seed = 42;
    impulse.Age = 0.1f;
    glm::vec3 close = impulse.Sample({10, 0, 0}).Position;
    // This point is 4 from the origin with a range of 8, so 1 - 4/8 = 0.5 of the strength is left.
    glm::vec3 half = impulse.Sample({14, 0, 0}).Position;
    // If the shake happened to be zero at this age, the comparison with half of it would pass
    // without testing anything.
    ASSERT_GT(glm::length(close), 0.0f);
    ExpectNear(half, close * 0.5f, 1e-6f);
    ExpectNear(impulse.Sample({10, 0, 9}).Position, glm::vec3(0.0f), 0.0f, "out of range");
    // Zero switches the fall-off off; it does not mean a range of no length.
    impulse.Range = 0.0f;
    ExpectNear(impulse.Sample({1000, 0, 0}).Position, close, 0.0f, "no range: felt everywhere");
}

TEST(ImpulseEnvelope, ShakesMostlyAlongTheVelocity) {
    ImpulseEvent impulse;
    impulse.Velocity = {0, 0.5f, 0};
    impulse.Spread = 0.0f;
    impulse.Seed = 7;
    float largest = 0.0f;
    // Many ages are sampled because an oscillation may pass through zero at a single one. The
    // largest value then shows that there was a shake at all.
    for (int i = 0; i < 50; ++i) {
        impulse.Age = 0.007f * static_cast<float>(i);
        glm::vec3 p = impulse.Sample({}).Position;
        // With no spread, x and z are exactly zero, so no tolerance is given.
        EXPECT_EQ(p.x, 0.0f);
        EXPECT_EQ(p.z, 0.0f);
        EXPECT_LE(std::abs(p.y), 0.5f + 1e-6f) << "never beyond the amplitude";
        largest = std::max(largest, std::abs(p.y));
    }
    EXPECT_GT(largest, 0.1f);
}

// Steps of 1/16 s add up exactly, so "after the duration" is an exact frame.
constexpr float kTick = 0.0625f;

// One still camera at the origin, an explosion next to it; shakes last 8 ticks.
class Shaking : public CameraFixture {
protected:
    // The camera is shown before an impulse exists, so all later movement of the output comes from
    // the shake.
    Shaking() {
        AddCamera("Still", 10, {0, 0, 0});
        Step();
        Source.Duration = 0.5f;
        Source.Decay = 0.4f;
        Source.Strength = 0.3f;
    }

    // Initialized after the fixture's members, so World is ready, and before the constructor body,
    // which sets its values.
    ImpulseSource& Source = World.CreateObject("Explosion").AddComponent<ImpulseSource>();
};

TEST_F(Shaking, TheViewShakesThenComesBackExactlyToRest) {
    Source.RotationStrength = 20.0f;
    Source.GenerateImpulse();
    std::vector<glm::vec3> positions;
    float largest = 0.0f;
    for (int i = 0; i < 8; ++i) {
        Step(kTick);
        largest = std::max(largest, glm::length(Brain.OutputPosition()));
        // The bound is half as large again as the strength, leaving room for motion off the main
        // axis.
        EXPECT_LE(glm::length(Brain.OutputPosition()), 0.3f * 1.5f) << "frame " << i;
    }
    EXPECT_GT(largest, 0.05f);
    // After eight updates the impulse is still listed. The ninth is the one that finds its half
    // second used up and removes it.
    EXPECT_EQ(World.GetService<CameraRegistry>()->Impulses().size(), 1u);
    Step(kTick);  // half a second has passed
    // Exact equality shows that the shake is added to a clean pose on each update. Offsets piled
    // onto the previous output would leave a remainder.
    EXPECT_EQ(Brain.OutputPosition(), glm::vec3(0.0f));
    EXPECT_EQ(Brain.OutputRotation(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(Eye.GetTransform().Position(), glm::vec3(0.0f));
    EXPECT_TRUE(World.GetService<CameraRegistry>()->Impulses().empty());
    // The virtual camera itself never shook.
    EXPECT_EQ(Brain.ActiveCamera()->State().Position, glm::vec3(0.0f));
}

TEST_F(Shaking, RotationShakeTiltsTheView) {
    Source.RotationStrength = 0.0f;
    Source.GenerateImpulse();
    Step(kTick);
    EXPECT_EQ(Brain.OutputRotation(), glm::quat(1, 0, 0, 0)) << "no tilt asked for";
    Source.RotationStrength = 30.0f;
    Source.GenerateImpulse();
    Step(kTick);
    // The absolute dot product of two unit quaternions is 1 when they are the same rotation, so
    // anything lower is a tilt.
    EXPECT_LT(std::abs(glm::dot(Brain.OutputRotation(), glm::quat(1, 0, 0, 0))), 1.0f - 1e-7f);
}

// Output positions of a fresh scene shaken once by a source with `seed`.
std::vector<glm::vec3> ShakeOnce(int seed, const glm::vec3& velocity) {
    Scene world;
    auto& brain = world.CreateObject("Main Camera").AddComponent<CameraBrain>();
    world.CreateObject("Still").AddComponent<VirtualCamera>();
    auto& source = world.CreateObject("Explosion").AddComponent<ImpulseSource>();
    source.Seed = seed;
    AdvanceCameras(world, kTick, kTick);
    source.GenerateImpulse(velocity);
    // A second impulse from the same source in the same frame, so the repeat check also covers how
    // the two add up.
    source.GenerateImpulse(velocity * 0.5f);
    std::vector<glm::vec3> out;
    for (int i = 0; i < 10; ++i) {
        AdvanceCameras(world, kTick, kTick);
        out.push_back(brain.OutputPosition());
    }
    return out;
}

TEST(ImpulseDeterminism, TheSameImpulsesGiveTheSameShake) {
    std::vector<glm::vec3> first = ShakeOnce(1, {0.2f, -0.4f, 0.0f});
    // Each call builds its own scene, so equality to the last bit rules out state carried over
    // from an earlier run.
    EXPECT_EQ(ShakeOnce(1, {0.2f, -0.4f, 0.0f}), first);
    EXPECT_NE(ShakeOnce(2, {0.2f, -0.4f, 0.0f}), first);
}

// In ticks: the first impulse covers 1 to 8 and the second 5 to 12. Both are listed after tick 8,
// one after tick 9, and the view is at rest on tick 13.
TEST_F(Shaking, ImpulsesAddUpAndEachEndsOnItsOwn) {
    Source.GenerateImpulse();
    Step(kTick, 4);
    Source.GenerateImpulse(2.0f);
    Step(kTick, 4);
    EXPECT_EQ(World.GetService<CameraRegistry>()->Impulses().size(), 2u);
    Step(kTick);
    EXPECT_EQ(World.GetService<CameraRegistry>()->Impulses().size(), 1u);
    EXPECT_NE(Brain.OutputPosition(), glm::vec3(0.0f));
    Step(kTick, 3);
    EXPECT_NE(Brain.OutputPosition(), glm::vec3(0.0f));
    Step(kTick);
    EXPECT_EQ(Brain.OutputPosition(), glm::vec3(0.0f));
}

// The gain belongs to the brain and scales what it adds to the view; the source still generates as
// usual.
TEST_F(Shaking, ZeroGainIgnoresImpulses) {
    Brain.ImpulseGain = 0.0f;
    Source.GenerateImpulse();
    for (int i = 0; i < 6; ++i) {
        Step(kTick);
        EXPECT_EQ(Brain.OutputPosition(), glm::vec3(0.0f));
    }
}

TEST_F(Shaking, APausedGameHoldsTheShake) {
    Source.GenerateImpulse();
    Step(kTick, 3);
    Step(0.0f, 1, kTick);  // shows the shake as of the end of the last running frame
    glm::vec3 held = Brain.OutputPosition();
    // Real time moves on by 20 ticks, more than twice the duration. An impulse aged by the real
    // clock would have ended.
    Step(0.0f, 20, kTick);
    EXPECT_EQ(Brain.OutputPosition(), held);
    EXPECT_FALSE(World.GetService<CameraRegistry>()->Impulses().empty());
}

// Three ways to get nothing: a zero velocity, a zero default direction and a zero duration. There
// is no Step before the check, so they must be refused when generated and not removed by an
// update.
TEST_F(Shaking, EmptyImpulsesAreDropped) {
    Source.GenerateImpulse(glm::vec3(0.0f));
    Source.DefaultDirection = glm::vec3(0.0f);
    Source.GenerateImpulse();
    Source.DefaultDirection = {0, 1, 0};
    Source.Duration = 0.0f;
    Source.GenerateImpulse();
    EXPECT_TRUE(World.GetService<CameraRegistry>()->Impulses().empty());
}

TEST(ImpulseWithoutBrain, IsHarmless) {
    Scene world;
    auto& source = world.CreateObject("Explosion").AddComponent<ImpulseSource>();
    source.GenerateImpulse();
    // The registry comes with a brain. Generating an impulse must neither need it nor create it.
    EXPECT_EQ(world.GetService<CameraRegistry>(), nullptr);
}

}  // namespace
}  // namespace engine::camera::testing
