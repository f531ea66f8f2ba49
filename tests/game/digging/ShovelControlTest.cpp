// The shovel follows the joystick one physics step at a time: the stick picks the direction only, the
// acceleration factor ramps up while it is held and down while it is not, the shovel stops dead on release,
// and a probe two units ahead of the body stops it at the edge of the diggable ground.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <string>
#include <vector>

#include "game/digging/CaseNames.h"
#include "game/digging/PlayerShovelControllerSystem.h"
#include "game/digging/ShovelRig.h"

namespace game {
namespace {

using engine::ecs::Entity;

constexpr float kNear = 1e-4f;
// The factor gained or lost in one physics step of 0.02 s.
constexpr float kPerStep = testing::ShovelRig::kRamp * 0.02f;

// The stick held at one deflection for a number of physics steps.
struct Hold {
    glm::vec2 Stick;
    int Steps;
};

struct SteerCase {
    const char* Name;
    std::vector<Hold> Holds;
    float Multiplier;
    glm::vec3 Direction;  // of the horizontal velocity after the last hold, zero when standing
    float Acceleration;   // the factor after the last hold
};

class ShovelSteering : public testing::ShovelRig, public ::testing::WithParamInterface<SteerCase> {
protected:
    void SetUp() override {
        Slab({0, 0}, {40, 40}, 0.0f);
        shovel = Shovel({0, 0.3f, 0});
        joystick = Joystick({0, 0});
        Schedule<PlayerShovelControllerSystem>();
    }
    Entity shovel, joystick;
};

TEST_P(ShovelSteering, VelocityAndFactorAfterTheSteps) {
    const SteerCase& c = GetParam();
    Runtime().SpeedUpShovelMultiplier = c.Multiplier;
    body->SetVelocity({0, -1.5f, 0});
    for (const Hold& hold : c.Holds) {
        joystick.Get<JoystickInput>().Direction = hold.Stick;
        Run(hold.Steps);
    }

    const float a = shovel.Get<ShovelAcceleration>().Value;
    EXPECT_NEAR(a, c.Acceleration, kNear);
    const glm::vec3 expected = c.Direction * (kSpeed * c.Multiplier * c.Acceleration);
    const glm::vec3 v = body->Velocity();
    EXPECT_NEAR(v.x, expected.x, kNear);
    EXPECT_NEAR(v.z, expected.z, kNear);
    EXPECT_FLOAT_EQ(v.y, -1.5f) << "the vertical motion is left to physics";

    // The arrow stands 2.5 ahead along the direction and shows only while the stick chooses one.
    const bool moving = c.Direction != glm::vec3(0.0f);
    EXPECT_EQ(arrow->ActiveSelf(), moving);
    const glm::vec3 ahead = glm::vec3(0, 0.3f, 0) + c.Direction * 2.5f;
    EXPECT_NEAR(glm::distance(arrow->GetTransform().Position(), ahead), 0.0f, kNear);
    if (moving) {
        EXPECT_NEAR(glm::distance(arrow->GetTransform().Forward(), c.Direction), 0.0f, kNear);
    }
}

constexpr float kHalfRoot = 0.70710678f;

INSTANTIATE_TEST_SUITE_P(
    Table, ShovelSteering,
    ::testing::Values(
        SteerCase{"full right one step", {{{1, 0}, 1}}, 1, {1, 0, 0}, kPerStep},
        SteerCase{"half push goes as fast as a full one", {{{0.5f, 0}, 1}}, 1, {1, 0, 0}, kPerStep},
        SteerCase{"the diagonal is normalised", {{{1, 1}, 5}}, 1, {kHalfRoot, 0, kHalfRoot}, 5 * kPerStep},
        SteerCase{"stick down drives toward minus z", {{{0, -0.3f}, 10}}, 1, {0, 0, -1}, 10 * kPerStep},
        SteerCase{"the factor stops at one", {{{0, 1}, 20}}, 1, {0, 0, 1}, 1.0f},
        SteerCase{"a deflection of 1e-5 or less is no input", {{{1e-6f, 0}, 3}}, 1, {0, 0, 0}, 0.0f},
        SteerCase{"just above 1e-5 is a full direction", {{{2e-5f, 0}, 3}}, 1, {1, 0, 0}, 3 * kPerStep},
        SteerCase{"release stops dead while the factor decays",
                  {{{1, 0}, 10}, {{0, 0}, 4}},
                  1,
                  {0, 0, 0},
                  6 * kPerStep},
        SteerCase{"the factor never goes below zero", {{{1, 0}, 2}, {{0, 0}, 10}}, 1, {0, 0, 0}, 0.0f},
        SteerCase{"pressing again resumes from the decayed factor",
                  {{{1, 0}, 10}, {{0, 0}, 5}, {{-1, 0}, 1}},
                  1,
                  {-1, 0, 0},
                  6 * kPerStep},
        SteerCase{"the speed multiplier scales the speed", {{{0, 1}, 5}}, 2, {0, 0, 1}, 5 * kPerStep}),
    [](const auto& info) { return testing::CaseName(info.param.Name); });

// Without control the step changes nothing: not the velocity, not the factor, not the arrow.
TEST_F(ShovelSteering, WithoutControlTheStepLeavesEverythingAsItIs) {
    joystick.Get<JoystickInput>().Direction = {1, 0};
    Run(5);
    Runtime().IsPlayerMovementControlled = false;
    body->SetVelocity({0.5f, -1.0f, 2.0f});
    joystick.Get<JoystickInput>().Direction = {0, 0};
    Run(3);
    EXPECT_NEAR(shovel.Get<ShovelAcceleration>().Value, 5 * kPerStep, kNear);
    EXPECT_NEAR(glm::distance(body->Velocity(), glm::vec3(0.5f, -1.0f, 2.0f)), 0.0f, kNear);
    EXPECT_TRUE(arrow->ActiveSelf());
}

// The ground ends at x = 5. The probe looks 2 ahead of the body and from 0.5 above it 5 down, on the
// underground layer only.
struct EdgeCase {
    const char* Name;
    float BodyX;
    glm::vec2 Stick;
    float GroundTop;  // height of the ground's top face, the body at 0.3
    int GroundLayer;
    bool Moves;
};

class ShovelAtTheEdge : public testing::ShovelRig, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(ShovelAtTheEdge, MovesOnlyWithGroundTwoAhead) {
    const EdgeCase& c = GetParam();
    // Thin slabs, so that a ledge above the probe's start lies wholly above it.
    Slab({-5, 0}, {20, 20}, c.GroundTop, c.GroundLayer, 0.05f);
    Entity shovel = Shovel({c.BodyX, 0.3f, 0});
    Joystick(c.Stick);
    Schedule<PlayerShovelControllerSystem>();
    Run(3);

    const glm::vec3 v = body->Velocity();
    EXPECT_EQ(glm::length(glm::vec2(v.x, v.z)) > 0.1f, c.Moves) << v.x << ", " << v.z;
    EXPECT_NEAR(shovel.Get<ShovelAcceleration>().Value, 3 * kPerStep, kNear)
        << "the factor rises even while the shovel stands at the edge";
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShovelAtTheEdge,
    ::testing::Values(EdgeCase{"ground two ahead", 2.9f, {1, 0}, 0, 10, true},
                      EdgeCase{"no ground two ahead", 3.1f, {1, 0}, 0, 10, false},
                      EdgeCase{"back from the edge", 3.1f, {-1, 0}, 0, 10, true},
                      EdgeCase{"along the edge", 4.9f, {0, 1}, 0, 10, true},
                      EdgeCase{"the diagonal probes two along it", 3.3f, {1, 1}, 0, 10, true},
                      EdgeCase{"the diagonal past the edge", 3.8f, {1, 1}, 0, 10, false},
                      EdgeCase{"ground 4.4 below the body", 0, {1, 0}, -4.1f, 10, true},
                      EdgeCase{"ground 4.6 below the body is out of reach", 0, {1, 0}, -4.3f, 10, false},
                      EdgeCase{"a ledge 0.4 above the body", 0, {1, 0}, 0.7f, 10, true},
                      EdgeCase{"a ledge 0.6 above the body is over the probe", 0, {1, 0}, 0.9f, 10, false},
                      EdgeCase{"ground of the ground layer only", 0, {1, 0}, 0, 9, false}),
    [](const auto& info) { return testing::CaseName(info.param.Name); });

// The probe goes from the rigid body, wherever the entity's own object stands: here the body sits on a child
// 3.1 along x, over the last metres of the ground, while the object stands in the middle of it.
TEST_F(ShovelAtTheEdge, TheProbeStartsAtTheBodyNotAtTheObject) {
    Slab({-5, 0}, {20, 20}, 0.0f);
    Entity shovel = Shovel({0, 0.3f, 0});
    engine::SceneObject& carrier =
        Scene().CreateObject("Carrier", shovel.Get<GameObjectProvider>().Value.Get());
    carrier.GetTransform().SetLocalPosition({3.1f, 0, 0});
    engine::Rigidbody& offset = carrier.AddComponent<engine::Rigidbody>();
    offset.UseGravity = false;
    shovel.Get<RigidbodyProvider>().Value = &offset;
    Entity joystick = Joystick({1, 0});
    Schedule<PlayerShovelControllerSystem>();
    Run(1);
    EXPECT_FLOAT_EQ(offset.Velocity().x, 0.0f) << "2 ahead of the body there is no ground";

    joystick.Get<JoystickInput>().Direction = {-1, 0};
    Run(1);
    EXPECT_LT(offset.Velocity().x, 0.0f);
}

}  // namespace
}  // namespace game
