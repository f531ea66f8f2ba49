/*
 * Drives ParticleSystem by hand and compares particle counts, ages, positions, colours and sizes
 * with values worked out on paper. The fixture sets up one quiet system in a scene; a test changes
 * the settings it cares about, starts emission with Play or Emit, moves time on with Simulate and
 * then reads Particles. Step sizes matter throughout, because bursts and rate emission are placed
 * at their exact moment inside a step. Parameterised suites cover burst schedules, rates, emitter
 * shapes and colour gradients. The last two tests leave the single system behind: one runs
 * particles through whole engine frames, the other plays the shipped effect templates.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Scene.h"
#include "support/EngineModules.h"
#include "support/ShippedContent.h"

namespace engine {
namespace {

// A system that only does what a test sets: no emission, long-lived particles that stay put.
class ParticleTest : public ::testing::Test {
protected:
    // Lifetimes of 100 s outlast the runs here, so unless a test shortens them ParticleCount
    // equals the number emitted so far. Zero speed and radius keep particles at the emitter, and
    // the fixed seed makes random picks repeatable.
    void SetUp() override {
        object = &scene.CreateObject("Effect");
        system = &object->AddComponent<ParticleSystem>();
        system->Duration = 1.0f;
        system->StartLifetime = {100.0f, 100.0f};
        system->StartSpeed = {0.0f, 0.0f};
        system->Shape = ParticleShape::Sphere;
        system->Radius = 0.0f;
        system->Seed = 7;
    }
    // Rounds the step count instead of truncating it: 1.0f divided by a float 1/60 can land just
    // under 60, and a cast alone would then drop the last step.
    void Run(float seconds, float step) {
        int steps = static_cast<int>(std::lround(seconds / step));
        for (int i = 0; i < steps; ++i) {
            system->Simulate(step);
        }
    }

    Scene scene;
    // Both are set in SetUp and point into `scene`, so they must not be used once that object is
    // gone.
    SceneObject* object = nullptr;
    ParticleSystem* system = nullptr;
};

TEST_F(ParticleTest, PlayOnAwakeStartsWhenTheObjectBecomesActive) {
    EXPECT_TRUE(system->IsPlaying()) << "PlayOnAwake is on by default";
    // The component starts playing as soon as it is added, before the flag can be cleared.
    // Switching the object off and on again gives the activation at which PlayOnAwake = false is
    // looked at.
    ParticleSystem& quiet = scene.CreateObject("Quiet").AddComponent<ParticleSystem>();
    quiet.PlayOnAwake = false;
    quiet.GetObject().SetActive(false);
    quiet.GetObject().SetActive(true);
    EXPECT_FALSE(quiet.IsPlaying());

    system->Bursts = {{0.0f, 5}};
    system->Play();
    system->Simulate(0.1f);
    object->SetActive(false);
    EXPECT_EQ(system->ParticleCount(), 0) << "a disabled effect is cleared";
    object->SetActive(true);
    EXPECT_TRUE(system->IsPlaying()) << "a pooled effect plays again when reused";
    // The count is 5 again, not 10 or 0: switching off dropped the first five, and the restart
    // began a new cycle at time 0, so the burst fired once more.
    system->Simulate(0.1f);
    EXPECT_EQ(system->ParticleCount(), 5);
}

// One burst schedule with the running totals it must give. Counts[i] belongs to time (i + 1) *
// 0.25 s, and totals never fall because nothing expires during the run.
struct BurstCase {
    const char* Name;
    bool Looping;
    std::vector<ParticleBurst> Bursts;
    // Particle counts after each step of 0.25 s.
    std::vector<int> Counts;
};

class BurstTest : public ParticleTest, public ::testing::WithParamInterface<BurstCase> {};

// The fixture's cycle lasts 1 s, which is four of these steps. The number of steps taken is the
// length of Counts, so a case can run on into later cycles.
TEST_P(BurstTest, FiresEachBurstOncePerCycle) {
    system->Looping = GetParam().Looping;
    system->Bursts = GetParam().Bursts;
    system->Play();
    for (size_t i = 0; i < GetParam().Counts.size(); ++i) {
        system->Simulate(0.25f);
        EXPECT_EQ(system->ParticleCount(), GetParam().Counts[i]) << "after step " << i + 1;
    }
}

// A step covers its start time but not its end time. The burst at 0.5 s is therefore missing after
// step 2, which ends at 0.5, and shows up in step 3. In LoopingRepeats the second cycle starts
// with step 5: 12 + 5 = 17, and step 7 adds the 7 again for 24. A burst at 1.5 s lies beyond the 1
// s cycle and is never reached.
INSTANTIATE_TEST_SUITE_P(
    Bursts, BurstTest,
    ::testing::Values(BurstCase{"AtStart", false, {{0.0f, 10}}, {10, 10, 10, 10, 10, 10}},
                      BurstCase{"TwoInOneCycle", false, {{0.0f, 5}, {0.5f, 7}}, {5, 5, 12, 12, 12, 12}},
                      BurstCase{"PastTheDurationNeverFires", false, {{1.5f, 3}}, {0, 0, 0, 0, 0, 0, 0, 0}},
                      BurstCase{"LoopingRepeats", true, {{0.0f, 5}, {0.5f, 7}}, {5, 5, 12, 12, 17, 17, 24}},
                      BurstCase{"TwoAtTheSameTime", false, {{0.25f, 2}, {0.25f, 3}}, {0, 5, 5}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ParticleTest, BurstInsideALongStepIsAsOldAsTheRestOfTheStep) {
    system->Bursts = {{0.25f, 1}};
    system->StartSpeed = {2.0f, 2.0f};
    // A cone of angle 0 and radius 0 shoots straight up +y from one point, so height is simply
    // speed times age. Several tests below rely on this.
    system->Shape = ParticleShape::Cone;
    system->Angle = 0;
    system->Play();
    system->Simulate(1.0f);
    ASSERT_EQ(system->ParticleCount(), 1);
    const Particle& p = system->Particles()[0];
    // The burst is due at 0.25 s of a 1 s step, which leaves 1 - 0.25 = 0.75 s of age and 2 * 0.75
    // = 1.5 units of height.
    EXPECT_NEAR(p.Age, 0.75f, 1e-5f);
    EXPECT_NEAR(p.Position.y, 1.5f, 1e-4f) << "it has flown for 0.75 s at 2 units a second";
}

TEST_F(ParticleTest, ParticlesExpireAtTheEndOfTheirLifetime) {
    system->StartLifetime = {1.0f, 1.0f};
    system->Duration = 0.5f;
    system->Bursts = {{0.0f, 4}};
    system->Play();
    Run(0.75f, 0.25f);
    EXPECT_EQ(system->ParticleCount(), 4);
    EXPECT_TRUE(system->IsPlaying()) << "done emitting, but particles are still alive";
    EXPECT_FALSE(system->IsEmitting());
    // This step brings the age to exactly 1.0, equal to the lifetime, and that already counts as
    // expired. Steps of 0.25 add up without rounding error in a float, so the comparison is exact.
    system->Simulate(0.25f);
    EXPECT_EQ(system->ParticleCount(), 0);
    EXPECT_FALSE(system->IsPlaying()) << "a finished one-shot stops by itself";

    // Lifetimes picked from a range all end inside it.
    system->StartLifetime = {0.5f, 1.5f};
    system->Bursts = {{0.0f, 50}};
    system->Play();
    // At 0.5 s even the shortest possible lifetime is only just up, so all 50 are expected. The
    // next run ends at 1.6 s, past the longest lifetime of 1.5 s.
    Run(0.5f, 0.05f);
    EXPECT_EQ(system->ParticleCount(), 50);
    Run(1.1f, 0.05f);
    EXPECT_EQ(system->ParticleCount(), 0);
}

struct RateCase {
    float Rate;
    float Step;
    int Expected;  // after the one-second cycle
};

class RateTest : public ParticleTest, public ::testing::WithParamInterface<RateCase> {};

// The second Run goes past the end of the non-looping cycle and must add nothing.
TEST_P(RateTest, EmitsTheRateOverOneCycleAtAFixedStep) {
    system->RateOverTime = GetParam().Rate;
    system->Play();
    Run(1.0f, GetParam().Step);
    EXPECT_EQ(system->ParticleCount(), GetParam().Expected);
    Run(1.0f, GetParam().Step);
    EXPECT_EQ(system->ParticleCount(), GetParam().Expected) << "a one-shot emits one cycle only";
}

// Most cases do not give a whole number of particles per step, so the remainder has to carry over:
// a rate of 7 at 0.1 s is 0.7 per step and still 7 after ten steps. At 0.5 per second the first
// particle would be due after 2 s, past the end of the cycle, hence 0.
INSTANTIATE_TEST_SUITE_P(Rates, RateTest,
                         ::testing::Values(RateCase{20, 1.0f / 60.0f, 20}, RateCase{7, 0.1f, 7},
                                           RateCase{100, 0.25f, 100}, RateCase{3, 0.02f, 3},
                                           RateCase{0.5f, 0.1f, 0}));

TEST_F(ParticleTest, RateEmissionIsSpreadOverALongStep) {
    system->RateOverTime = 10;
    system->StartSpeed = {1.0f, 1.0f};
    system->Shape = ParticleShape::Cone;
    system->Angle = 0;
    system->Play();
    system->Simulate(1.0f);
    ASSERT_EQ(system->ParticleCount(), 10);
    std::vector<float> heights;
    for (const Particle& p : system->Particles()) {
        heights.push_back(p.Position.y);
    }
    // Sorted so that the check does not depend on the order in which the system stores its
    // particles.
    std::sort(heights.begin(), heights.end());
    for (size_t i = 0; i < heights.size(); ++i) {
        // Particles are born at 0.1, 0.2 and so on up to 1.0 s. The last has had no time to move
        // and sits at height 0, the first has flown for 0.9 s and sits at 0.9.
        EXPECT_NEAR(heights[i], 0.1f * static_cast<float>(i), 1e-4f) << "one every tenth of a second";
    }
}

TEST_F(ParticleTest, LoopingRateGoesOnAcrossCycles) {
    system->Looping = true;
    system->Duration = 0.5f;
    system->RateOverTime = 10;
    system->Play();
    Run(2.0f, 0.05f);
    // Two seconds are four cycles of 0.5 s with 5 particles each, so no particle is lost or
    // doubled where one cycle meets the next. CycleTime has wrapped back to the start.
    EXPECT_EQ(system->ParticleCount(), 20);
    EXPECT_TRUE(system->IsEmitting());
    EXPECT_NEAR(system->CycleTime(), 0.0f, 1e-4f);
}

TEST_F(ParticleTest, StopEndsEmissionAndLetsParticlesFinish) {
    system->Looping = true;
    system->RateOverTime = 8;
    system->StartLifetime = {1.0f, 1.0f};
    system->Play();
    Run(2.0f, 0.125f);
    EXPECT_EQ(system->ParticleCount(), 8) << "one a step, each living eight steps";
    system->Stop();
    // After Stop, IsPlaying is false at once although particles are still alive. A one-shot that
    // runs out by itself differs: it reports playing until its last particle is gone.
    EXPECT_FALSE(system->IsPlaying());
    EXPECT_FALSE(system->IsEmitting());
    system->Simulate(0.125f);
    EXPECT_EQ(system->ParticleCount(), 7) << "the oldest expires, no new one comes";
    // The youngest particle was born at the end of the last step before Stop, so it needs eight
    // steps to expire. One was taken above and these are eight more.
    Run(1.0f, 0.125f);
    EXPECT_EQ(system->ParticleCount(), 0);
}

TEST_F(ParticleTest, ClearRemovesParticlesAndEmissionGoesOn) {
    system->Looping = true;
    system->RateOverTime = 10;
    system->Bursts = {{0.0f, 30}};
    system->Play();
    system->Simulate(0.5f);
    // The burst gives 30 and the rate 10 * 0.5 = 5.
    EXPECT_EQ(system->ParticleCount(), 35);
    system->Clear();
    EXPECT_EQ(system->ParticleCount(), 0);
    EXPECT_TRUE(system->IsPlaying());
    system->Simulate(0.5f);
    // Clear leaves the cycle time alone. The second half of the cycle brings 5 from the rate, and
    // the burst at time 0 does not fire again; a restart would have given 35.
    EXPECT_EQ(system->ParticleCount(), 5);
}

TEST_F(ParticleTest, MaxParticlesCapsBurstsRateAndEmit) {
    system->MaxParticles = 30;
    system->Looping = true;
    system->RateOverTime = 50;
    system->Bursts = {{0.0f, 100}};
    system->Play();
    // The burst of 100 is cut to the 30 that fit, and the rate's 50 * 0.1 = 5 find no room.
    // Particles over the cap are dropped without an error.
    system->Simulate(0.1f);
    EXPECT_EQ(system->ParticleCount(), 30);
    Run(1.0f, 0.1f);
    EXPECT_EQ(system->ParticleCount(), 30);
    system->Emit(5);
    EXPECT_EQ(system->ParticleCount(), 30);
    system->StartLifetime = {0.05f, 0.05f};
    system->Clear();
    system->Emit(3);
    EXPECT_EQ(system->ParticleCount(), 3) << "Emit works while there is room";
}

TEST_F(ParticleTest, SimulationSpaceDecidesWhetherParticlesFollowTheObject) {
    object->GetTransform().SetPosition({1, 0, 0});
    // A child of `object` with no offset of its own, so both systems emit from (1, 0, 0) and
    // differ in their simulation space alone.
    ParticleSystem& local = scene.CreateObject("Local", object).AddComponent<ParticleSystem>();
    local.SimulationSpace = ParticleSpace::Local;
    local.StartLifetime = {10.0f, 10.0f};
    local.StartSpeed = {1.0f, 1.0f};
    local.Shape = ParticleShape::Cone;
    local.Angle = 0;
    local.Radius = 0;
    system->StartSpeed = {1.0f, 1.0f};
    system->Shape = ParticleShape::Cone;
    system->Angle = 0;
    for (ParticleSystem* s : {system, &local}) {
        s->Bursts = {{0.0f, 1}};
        s->Play();
        s->Simulate(0.5f);
    }
    ASSERT_EQ(system->ParticleCount(), 1);
    ASSERT_EQ(local.ParticleCount(), 1);
    // One particle each, 0.5 s old at speed 1: half a unit above the emitter in either space.
    EXPECT_NEAR(glm::distance(system->WorldPosition(system->Particles()[0]), glm::vec3(1, 0.5f, 0)), 0,
                1e-4f);
    EXPECT_NEAR(glm::distance(local.WorldPosition(local.Particles()[0]), glm::vec3(1, 0.5f, 0)), 0, 1e-4f);

    // The parent moves 5 along x and turns upside down.
    object->GetTransform().SetPosition({6, 0, 0});
    object->GetTransform().SetRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 0, 1)));
    system->Simulate(0.5f);
    local.Simulate(0.5f);
    EXPECT_NEAR(glm::distance(system->WorldPosition(system->Particles()[0]), glm::vec3(1, 1, 0)), 0, 1e-4f)
        << "world-space particles carry on where they were";
    // In its own space the particle is now at (0, 1, 0). Half a turn about z makes that (0, -1,
    // 0), and the object's position (6, 0, 0) is added. The stored velocity +y turns to -y in the
    // same way.
    EXPECT_NEAR(glm::distance(local.WorldPosition(local.Particles()[0]), glm::vec3(6, -1, 0)), 0, 1e-4f)
        << "local particles move and turn with the object";
    EXPECT_NEAR(glm::distance(local.WorldVelocity(local.Particles()[0]), glm::vec3(0, -1, 0)), 0, 1e-4f);
}

TEST_F(ParticleTest, WorldSpaceEmissionStartsAtTheObjectAndAlongItsRotation) {
    object->GetTransform().SetPosition({2, 3, 4});
    object->GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    system->StartSpeed = {1.0f, 1.0f};
    system->Shape = ParticleShape::Cone;
    system->Angle = 0;
    // Emit needs no Play, and the new particle has age 0 until the next Simulate. Its Position is
    // therefore the exact spawn point, already in world coordinates for this system.
    system->Emit(1);
    const Particle& p = system->Particles()[0];
    EXPECT_NEAR(glm::distance(p.Position, glm::vec3(2, 3, 4)), 0, 1e-5f);
    EXPECT_NEAR(glm::distance(p.Velocity, glm::vec3(0, 0, 1)), 0, 1e-5f) << "+y turned 90° about x is +z";
}

TEST_F(ParticleTest, GravityAndDragShapeTheMotion) {
    system->GravityModifier = 1;
    system->Emit(1);
    Run(1.0f, 0.01f);
    const Particle& falling = system->Particles()[0];
    EXPECT_NEAR(falling.Velocity.y, -9.81f, 0.01f);
    // The exact fall is 9.81 / 2 = 4.905. Stepping at 0.01 s may be off by about 0.05 depending on
    // the order of the velocity and position updates, which the tolerance allows.
    EXPECT_NEAR(falling.Position.y, -4.9f, 0.1f);

    system->Clear();
    system->GravityModifier = -0.1f;  // smoke rises
    system->Emit(1);
    Run(1.0f, 0.01f);
    // A modifier of -0.1 accelerates upwards at 0.981, giving about 0.49 units after one second.
    EXPECT_GT(system->Particles()[0].Position.y, 0.3f);

    system->Clear();
    system->GravityModifier = 0;
    system->Drag = 2;
    system->StartSpeed = {4.0f, 4.0f};
    system->Shape = ParticleShape::Cone;
    system->Angle = 0;
    system->Emit(1);
    Run(1.0f, 0.01f);
    // Expects true exponential decay, 4 * e^-2 = 0.541. Multiplying by (1 - 2 * 0.01) in each of
    // the 100 steps would give 0.530 and just miss the tolerance.
    EXPECT_NEAR(system->Particles()[0].Velocity.y, 4.0f * std::exp(-2.0f), 0.01f);
}

struct ShapeCase {
    const char* Name;
    ParticleShape Shape;
};

class ShapeTest : public ParticleTest, public ::testing::WithParamInterface<ShapeCase> {};

// Nothing is simulated, so positions are spawn points and, at speed 1, velocities are unit
// directions. Velocity.y is then the cosine of the angle to +y.
TEST_P(ShapeTest, EmitsInsideTheShapeAndAlongItsDirections) {
    system->Shape = GetParam().Shape;
    system->Radius = 0.5f;
    system->Angle = 30;
    system->BoxSize = {2, 1, 4};
    system->StartSpeed = {1.0f, 1.0f};
    // The cap is set to the number requested, so that it cannot cut the sample short.
    system->MaxParticles = 400;
    system->Emit(400);
    float cosLimit = std::cos(glm::radians(30.0f));
    // The bounds start inside out, so the first particle replaces both.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const Particle& p : system->Particles()) {
        lo = glm::min(lo, p.Position);
        hi = glm::max(hi, p.Position);
        ASSERT_NEAR(glm::length(p.Velocity), 1.0f, 1e-4f);
        switch (GetParam().Shape) {
            case ParticleShape::Sphere:
                ASSERT_LE(glm::length(p.Position), 0.5f + 1e-5f);
                break;
            case ParticleShape::Hemisphere:
                ASSERT_LE(glm::length(p.Position), 0.5f + 1e-5f);
                ASSERT_GE(p.Velocity.y, 0.0f);
                ASSERT_GE(p.Position.y, 0.0f);
                break;
            case ParticleShape::Cone:
                ASSERT_NEAR(p.Position.y, 0.0f, 1e-6f);
                ASSERT_LE(glm::length(glm::vec2(p.Position.x, p.Position.z)), 0.5f + 1e-5f);
                ASSERT_GE(p.Velocity.y, cosLimit - 1e-4f) << "within the cone's angle";
                break;
            case ParticleShape::Box:
                // BoxSize holds full edge lengths and the box is centred on the emitter: {2, 1, 4}
                // reaches 1, 0.5 and 2 to either side.
                ASSERT_LE(std::abs(p.Position.x), 1.0f);
                ASSERT_LE(std::abs(p.Position.y), 0.5f);
                ASSERT_LE(std::abs(p.Position.z), 2.0f);
                ASSERT_NEAR(p.Velocity.y, 1.0f, 1e-5f);
                break;
        }
    }
    // Spread out, not all in one spot.
    EXPECT_GT(hi.x - lo.x, 0.5f);
    // Height is left out because the cone emits from a flat disc. With a radius of 0.5 the widest
    // possible spread is 1, so half of that is asked for.
    EXPECT_GT(hi.z - lo.z, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeTest,
                         ::testing::Values(ShapeCase{"Sphere", ParticleShape::Sphere},
                                           ShapeCase{"Hemisphere", ParticleShape::Hemisphere},
                                           ShapeCase{"Cone", ParticleShape::Cone},
                                           ShapeCase{"Box", ParticleShape::Box}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ParticleTest, SameSeedGivesTheSameParticles) {
    system->StartSize = {0.1f, 1.0f};
    system->Bursts = {{0.0f, 20}};
    system->Play();
    system->Simulate(0.1f);
    std::vector<float> first;
    for (const Particle& p : system->Particles()) {
        first.push_back(p.Size);
    }
    system->Clear();
    // Play on a system that is still running starts over: the burst at 0 fires again and the
    // random sequence begins anew from Seed. Sizes must then match exactly, not just closely.
    system->Play();
    system->Simulate(0.1f);
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(system->Particles()[i].Size, first[i]);
    }
    // Guards the loop above, which would also pass if all sizes were the same.
    EXPECT_NE(first.front(), first.back());
}

struct GradientCase {
    std::vector<GradientKey> Keys;
    float T;
    Color Expected;
};

class GradientTest : public ::testing::TestWithParam<GradientCase> {};

TEST_P(GradientTest, EvaluatesBetweenKeysAndHoldsPastTheEnds) {
    Color c = EvaluateGradient(GetParam().Keys, GetParam().T);
    Color e = GetParam().Expected;
    EXPECT_NEAR(c.r, e.r, 1e-5f);
    EXPECT_NEAR(c.g, e.g, 1e-5f);
    EXPECT_NEAR(c.b, e.b, 1e-5f);
    EXPECT_NEAR(c.a, e.a, 1e-5f);
}

// Keys are a time from 0 to 1 and a colour with alpha: opaque red fading to fully transparent
// blue.
const std::vector<GradientKey> kFade = {{0.0f, {1, 0, 0, 1}}, {1.0f, {0, 0, 1, 0}}};
const std::vector<GradientKey> kThree = {{0.2f, {1, 1, 1, 1}}, {0.6f, {1, 0.5f, 0, 1}}, {0.8f, {0, 0, 0, 0}}};

// No keys give opaque white, which changes nothing when multiplied in. Between keys all four
// channels are interpolated linearly: in kThree, 0.4 is halfway from 0.2 to 0.6, so green is (1 +
// 0.5) / 2 = 0.75. Times 0.1 and 0.95 lie outside its keys and take the nearest end.
INSTANTIATE_TEST_SUITE_P(Gradients, GradientTest,
                         ::testing::Values(GradientCase{{}, 0.5f, {1, 1, 1, 1}},
                                           GradientCase{kFade, 0.0f, {1, 0, 0, 1}},
                                           GradientCase{kFade, 0.25f, {0.75f, 0, 0.25f, 0.75f}},
                                           GradientCase{kFade, 1.0f, {0, 0, 1, 0}},
                                           GradientCase{kThree, 0.1f, {1, 1, 1, 1}},
                                           GradientCase{kThree, 0.4f, {1, 0.75f, 0.5f, 1}},
                                           GradientCase{kThree, 0.7f, {0.5f, 0.25f, 0, 0.5f}},
                                           GradientCase{kThree, 0.95f, {0, 0, 0, 0}}));

TEST_F(ParticleTest, ColourAndSizeFollowTheParticlesAge) {
    system->StartLifetime = {2.0f, 2.0f};
    system->StartSize = {0.5f, 0.5f};
    system->StartColor = {{1, 0.5f, 0.5f, 1}, {1, 0.5f, 0.5f, 1}};
    system->ColorOverLifetime = kFade;
    system->SizeOverLifetime = {1.0f, 3.0f};
    system->Tint = {1, 1, 1, 0.5f};
    system->Emit(1);
    // Half a second of a 2 s lifetime is an age fraction of 0.25, the point at which both curves
    // are read.
    system->Simulate(0.5f);
    const Particle& p = system->Particles()[0];
    Color c = system->ColorOf(p);
    EXPECT_NEAR(c.r, 0.75f, 1e-5f);
    // The start colour, gradient and tint multiply per channel: blue is 0.5 * 0.25 * 1. Size is
    // the start size times the curve, 0.5 * (1 + 0.25 * (3 - 1)) = 0.75.
    EXPECT_NEAR(c.b, 0.5f * 0.25f, 1e-5f);
    EXPECT_NEAR(c.a, 0.75f * 0.5f, 1e-5f) << "gradient alpha times the tint's";
    EXPECT_NEAR(system->SizeOf(p), 0.5f * 1.5f, 1e-5f);
}

TEST(ParticleEngineTest, AdvancesWithScaledTimeInTheEngineFrame) {
    testing_support::ModularEngine engine;
    ParticleSystem& system = engine.GetScene().CreateObject("Sparks").AddComponent<ParticleSystem>();
    system.Looping = true;
    system.RateOverTime = 60;
    system.StartLifetime = {100.0f, 100.0f};
    for (int i = 0; i < 30; ++i) {
        engine.Frame(1.0 / 60.0);
    }
    // Thirty frames of 1/60 s at 60 per second give 30, with one particle of slack for rounding.
    // At time scale 0 the same number of frames must add nothing.
    EXPECT_NEAR(system.ParticleCount(), 30, 1);
    engine.Time().SetTimeScale(0);
    for (int i = 0; i < 30; ++i) {
        engine.Frame(1.0 / 60.0);
    }
    EXPECT_NEAR(system.ParticleCount(), 30, 1) << "paused game, paused particles";
}

// The shipped effects load, and each puts particles out within its first half second of playing and is done
// later.
class VfxContentTest : public ::testing::TestWithParam<const char*> {};

TEST_P(VfxContentTest, TemplateEmitsAndFinishes) {
    std::string id = std::string("templates/vfx/") + GetParam();
    Assets assets;
    assets.LoadDocuments(
        {testing_support::ShippedDocument("settings/layers"), testing_support::ShippedDocument(id)});
    Scene scene;
    SceneObject& root = assets.Get<Template>(id).Instantiate(scene);
    std::vector<ParticleSystem*> systems = root.GetComponentsInChildren<ParticleSystem>();
    ASSERT_FALSE(systems.empty());
    // An effect that waits for its moment (the speed-up's wind lines) is started by whoever owns it.
    for (ParticleSystem* s : systems) {
        if (!s->PlayOnAwake) {
            s->Play();
        }
    }
    // The peak over all frames is kept because short-lived particles may be gone again by the
    // thirtieth.
    int most = 0;
    bool looping = false;
    for (int frame = 0; frame < 30; ++frame) {
        AdvanceParticleSystems(scene, 1.0f / 60.0f);
        int count = 0;
        for (ParticleSystem* s : systems) {
            count += s->ParticleCount();
            looping = looping || s->Looping;
        }
        most = std::max(most, count);
    }
    EXPECT_GT(most, 0);
    // A looping system never finishes, so one of them in the template skips this check for the
    // whole effect. Otherwise 600 more frames give it ten seconds to run out.
    if (!looping) {
        for (int frame = 0; frame < 600; ++frame) {
            AdvanceParticleSystems(scene, 1.0f / 60.0f);
        }
        for (ParticleSystem* s : systems) {
            EXPECT_FALSE(s->IsPlaying()) << s->GetObject().Path() << " is a one-shot";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, VfxContentTest,
                         ::testing::Values("dust_vfx", "explosion_vfx", "blood_vfx", "metal_hit_vfx",
                                           "sparkle_vfx", "ground_spray_vfx", "speed_lines_vfx",
                                           "upgrade_vfx", "speed_up_vfx"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace engine
