/*
 * Checks the bot's decisions one at a time: which item to dig for, how to steer toward it and
 * round it, how to stay off the rim, how a stick becomes a finger offset and what to do on each
 * screen. The functions are called with plain values and need no scene or world, so a row stands
 * alone. A table here is a struct of inputs and expected result, a parameterised suite and an
 * instantiation that names its tests from the rows. World positions have y as height, so a steer's
 * x and y stand for world x and z.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <optional>
#include <string>
#include <vector>

#include "game/bot/AutoplayDecisions.h"

namespace game {
namespace {

// Tolerance for unit lengths and, in the steering test, the width of the band in which a component
// counts as zero.
constexpr float kEps = 1e-4f;

// An item is written as id, position, needed, found, in that order.
struct TargetCase {
    // GoogleTest builds the test name from this, so it must be unique within the table and hold
    // only letters, digits and underscores.
    std::string Name;
    glm::vec3 Shovel;
    std::vector<BotItemView> Items;
    // The id of the item already being dug for; nullopt when the bot has not chosen one yet.
    std::optional<uint64_t> Current;
    std::optional<uint64_t> Expected;
};

class ChooseTargetCases : public ::testing::TestWithParam<TargetCase> {};

TEST_P(ChooseTargetCases, PicksTheItemAPlayerWouldDigFor) {
    const TargetCase& c = GetParam();
    EXPECT_EQ(ChooseTarget(c.Shovel, c.Items, c.Current), c.Expected);
}

// In TheNearestNeeded the ground distances are 3, 2 and about 7.07, so id 2 wins. In
// DistanceIsOverTheGroundNotThroughIt item 1 lies 5 deep, about 5.1 away in space but only 1 over
// the ground, so it beats item 2 at distance 2.
INSTANTIATE_TEST_SUITE_P(
    Targets, ChooseTargetCases,
    ::testing::Values(
        TargetCase{"NothingBuried", {0, 0, 0}, {}, std::nullopt, std::nullopt},
        TargetCase{"NothingNeeded", {0, 0, 0}, {{1, {1, 0, 0}, false, false}}, std::nullopt, std::nullopt},
        TargetCase{"TheNearestNeeded",
                   {0, 0, 0},
                   {{1, {3, 0, 0}, true, false}, {2, {0, 0, -2}, true, false}, {3, {5, 0, 5}, true, false}},
                   std::nullopt,
                   2},
        TargetCase{"ANearerItemTheLevelNoLongerAsksForIsPassedBy",
                   {0, 0, 0},
                   {{1, {0.5f, 0, 0}, false, false}, {2, {4, 0, 0}, true, false}},
                   std::nullopt,
                   2},
        TargetCase{"AFoundItemIsPassedBy",
                   {0, 0, 0},
                   {{1, {0.5f, 0, 0}, true, true}, {2, {4, 0, 0}, true, false}},
                   std::nullopt,
                   2},
        TargetCase{"DistanceIsOverTheGroundNotThroughIt",
                   {0, 0, 0},
                   {{1, {1, -5, 0}, true, false}, {2, {2, 0, 0}, true, false}},
                   std::nullopt,
                   1},
        TargetCase{"TheItemDugForIsFinishedEvenWithANearerOne",
                   {0, 0, 0},
                   {{1, {0.5f, 0, 0}, true, false}, {2, {4, 0, 0}, true, false}},
                   2,
                   2},
        TargetCase{"OnceTheItemDugForIsOutTheNearestIsNext",
                   {0, 0, 0},
                   {{1, {0.5f, 0, 0}, true, false}, {2, {4, 0, 0}, true, true}, {3, {3, 0, 0}, true, false}},
                   2,
                   1},
        TargetCase{"AnItemDugForThatIsGoneIsForgotten", {0, 0, 0}, {{1, {2, 0, 0}, true, false}}, 7, 1}),
    [](const auto& info) { return info.param.Name; });

struct SteerCase {
    std::string Name;
    glm::vec3 Shovel;
    glm::vec3 Target;
    // 1 circles the target anticlockwise, -1 clockwise.
    float Turn;
    // What the steer must do, as signs of its parts along the way to the target and across it (anticlockwise
    // round the target seen from above, with y up the screen as world +z).
    float Inward;
    float Tangent;
};

class SteerTowardCases : public ::testing::TestWithParam<SteerCase> {};

TEST_P(SteerTowardCases, HeadsForTheItemThenCirclesIt) {
    const SteerCase& c = GetParam();
    // The rows are built round the 0.35: a target at that ground distance is on the circle, one at
    // 0.8 is outside it and one at 0.1 inside.
    const DigPattern pattern{1.2f, 0.35f, 1.5f, c.Turn};
    const glm::vec2 steer = SteerToward(c.Shovel, c.Target, pattern);
    EXPECT_NEAR(glm::length(steer), 1.0f, kEps);

    // Height is dropped, so a deeper item gives the same heading. For the target {3, -1, 4} this
    // is (3, 4), which normalises to (0.6, 0.8).
    const glm::vec2 toTarget(c.Target.x - c.Shovel.x, c.Target.z - c.Shovel.z);
    const glm::vec2 inward = glm::normalize(toTarget);
    // With the target due +x of the shovel, inward is (1, 0) and this is (0, -1): from the left
    // side of a circle, anticlockwise leads down the screen.
    const glm::vec2 anticlockwise(inward.y, -inward.x);
    const float along = glm::dot(steer, inward);
    const float across = glm::dot(steer, anticlockwise);
    // The dead band keeps rounding noise from reading as a direction, so the results are exactly
    // -1, 0 or 1 and can be compared with EXPECT_EQ.
    auto sign = [](float v) { return v > kEps ? 1.0f : (v < -kEps ? -1.0f : 0.0f); };
    EXPECT_EQ(sign(along), c.Inward) << "along " << along;
    EXPECT_EQ(sign(across), c.Tangent) << "across " << across;
}

INSTANTIATE_TEST_SUITE_P(Steering, SteerTowardCases,
                         ::testing::Values(
                             // Far off: straight at it, whatever the depth of the item.
                             SteerCase{"FarOffStraightAtIt", {0, 0, 0}, {3, -1, 4}, 1, 1, 0},
                             // On the circle: along it only, either way round.
                             SteerCase{"OnTheCircleAnticlockwise", {0, 0, 0}, {0.35f, 0, 0}, 1, 0, 1},
                             SteerCase{"OnTheCircleClockwise", {0, 0, 0}, {0.35f, 0, 0}, -1, 0, -1},
                             // Off the circle but near: round it and back onto the circle.
                             SteerCase{"OutsideTheCirclePulledIn", {0, 0, 0}, {0, 0, 0.8f}, 1, 1, 1},
                             SteerCase{"InsideTheCirclePushedOut", {0, 0, 0}, {0.1f, 0, 0}, -1, -1, -1}),
                         [](const auto& info) { return info.param.Name; });

// Shovel and target share x and z, so the way to the target has no length. Normalising it
// unguarded would give NaN, which fails the length check.
TEST(SteerToward, RightOverTheCentreItStillGoesSomewhere) {
    const glm::vec2 steer = SteerToward({1, 0, 1}, {1, -0.5f, 1}, DigPattern{});
    EXPECT_NEAR(glm::length(steer), 1.0f, kEps);
}

// The ground ends at x = -7 and the edge probe looks two units ahead: from x = -6 only ways with less than
// half a unit of -x keep ground under it.
struct GroundCase {
    std::string Name;
    glm::vec2 Direction;
    // Which side is tried first: 1 turns the heading clockwise, -1 anticlockwise.
    float Turn;
    bool GroundAnywhere;
    glm::vec2 Expected;
};

class KeepOnGroundCases : public ::testing::TestWithParam<GroundCase> {};

TEST_P(KeepOnGroundCases, SteersAlongTheRimRatherThanIntoIt) {
    const GroundCase& c = GetParam();
    int probes = 0;
    auto groundAhead = [&](glm::vec2 d) {
        ++probes;
        // Strictly greater, so d.x must exceed -0.5. From straight at the rim, a turn of 60
        // degrees gives d.x = -0.5 and lands on the rim itself; 75 degrees is the first 15-degree
        // step that passes.
        return c.GroundAnywhere && -6.0f + 2.0f * d.x > -7.0f;
    };
    const glm::vec2 steer = KeepOnGround(c.Direction, c.Turn, groundAhead);
    EXPECT_NEAR(steer.x, c.Expected.x, 1e-3f);
    EXPECT_NEAR(steer.y, c.Expected.y, 1e-3f);
    EXPECT_NEAR(glm::length(steer), 1.0f, kEps);
    // 25 is the wanted direction plus the 24 steps of 15 degrees in a full turn.
    EXPECT_LE(probes, 25) << "at most every 15 degrees round";
}

// cos and sin of 75 degrees: the least turn from straight at the rim that keeps ground ahead.
constexpr float kCos75 = 0.258819f, kSin75 = 0.965926f;

// SlightlyOutwardIsKept probes x = -6 - 0.8 = -6.8, still short of -7, so the heading stays as it
// was.
INSTANTIATE_TEST_SUITE_P(
    Rim, KeepOnGroundCases,
    ::testing::Values(GroundCase{"GroundAheadKeepsTheWay", {0, 1}, 1, true, {0, 1}},
                      GroundCase{"AwayFromTheRimKeepsTheWay", {1, 0}, 1, true, {1, 0}},
                      GroundCase{"IntoTheRimTurnsAlongItClockwiseFirst", {-1, 0}, 1, true, {-kCos75, kSin75}},
                      GroundCase{
                          "IntoTheRimTurnsAlongItAnticlockwiseFirst", {-1, 0}, -1, true, {-kCos75, -kSin75}},
                      GroundCase{"SlightlyOutwardIsKept", {-0.4f, 0.916515f}, 1, true, {-0.4f, 0.916515f}},
                      GroundCase{"NoGroundAnywhereKeepsTheWay", {-1, 0}, 1, false, {-1, 0}}),
    [](const auto& info) { return info.param.Name; });

TEST(DragOffset, TheFingerMovesUpTheScreenForAStickPushedUp) {
    // Window pixels grow downward; the stick's y grows up the screen.
    const glm::vec2 offset = DragOffset({0.6f, 0.8f}, 50.0f);
    // 0.6 * 50 = 30 to the right and 0.8 * 50 = 40 upward, which is negative in window pixels.
    EXPECT_NEAR(offset.x, 30.0f, kEps);
    EXPECT_NEAR(offset.y, -40.0f, kEps);
}

struct ActionCase {
    std::string Name;
    BotScreenView View;
    BotAction Expected;
};

class ChooseActionCases : public ::testing::TestWithParam<ActionCase> {};

TEST_P(ChooseActionCases, DoesWhatTheScreenAsksFor) {
    EXPECT_EQ(ChooseAction(GetParam().View), GetParam().Expected);
}

// Fills BotScreenView by position. The flags are all bool, so reordering its fields would still
// compile and quietly change what each row means.
BotScreenView View(bool highlighted, bool complete, bool failed, bool menu, bool stopped, bool running) {
    return {highlighted, complete, failed, menu, stopped, running};
}

// Rows with several flags set fix the precedence: a highlighted button beats stopped time and a
// completion screen, completion beats a running level, and stopped time beats digging.
INSTANTIATE_TEST_SUITE_P(
    Screens, ChooseActionCases,
    ::testing::Values(
        ActionCase{"NothingToDo", View(false, false, false, false, false, false), BotAction::Wait},
        ActionCase{"ARunningLevelIsDug", View(false, false, false, false, false, true), BotAction::Dig},
        ActionCase{"NoDiggingWhileTimeStandsStill", View(false, false, false, false, true, true),
                   BotAction::Wait},
        ActionCase{"AHighlightedButtonComesFirst", View(true, false, false, false, true, true),
                   BotAction::TapHighlighted},
        ActionCase{"AHighlightedButtonOverAResultScreen", View(true, true, false, false, false, false),
                   BotAction::TapHighlighted},
        ActionCase{"OnFromTheCompletionScreen", View(false, true, false, false, false, true),
                   BotAction::TapNextLevel},
        ActionCase{"TryAgainOnTheFailureScreen", View(false, false, true, false, false, false),
                   BotAction::TapTryAgain},
        ActionCase{"PlayFromTheMenu", View(false, false, false, true, false, false), BotAction::TapPlay}),
    [](const auto& info) { return info.param.Name; });

}  // namespace
}  // namespace game
