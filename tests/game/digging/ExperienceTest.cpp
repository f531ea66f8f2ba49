// Experience from found items: each find adds its points toward the shovel's next level; one find raises the
// level by one at most and the surplus waits for the next find; the ninth level is the last.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/digging/CaseNames.h"
#include "game/digging/DiggingLevelFixture.h"

namespace game {
namespace {

// The shipped curve: 10 × 1.5 to the level, truncated: 10, 15, 22, 33, 50, 75, 113, 170, 256, 384.
struct ExperienceCase {
    const char* Name;
    int StartLevel;
    float StartExp;
    std::vector<std::vector<int>> Finds;       // the points found in each frame
    std::vector<std::pair<int, float>> After;  // (level, experience) after each frame
};

class ShovelExperience : public DiggingLevel, public ::testing::WithParamInterface<ExperienceCase> {};

TEST_P(ShovelExperience, AtMostOneLevelPerFindAndTheSurplusWaits) {
    const ExperienceCase& c = GetParam();
    ASSERT_EQ(c.Finds.size(), c.After.size());
    Runtime().ShovelLevel = c.StartLevel;
    Runtime().ShovelExp = c.StartExp;
    for (size_t frame = 0; frame < c.Finds.size(); ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        for (int points : c.Finds[frame]) {
            World().NewEntity().Get<GetExperienceRequest>() = {points, kClear};
        }
        Frames(1);
        EXPECT_EQ(Runtime().ShovelLevel, c.After[frame].first);
        EXPECT_FLOAT_EQ(Runtime().ShovelExp, c.After[frame].second);
        for (Entity e : All()) {
            EXPECT_FALSE(e.Has<GetExperienceRequest>()) << "every find is paid in its frame";
        }
    }
    // The level-ups reach the shovel in the next frame: its label names the size of the level reached.
    Frames(1);
    EXPECT_EQ(Run("get shovel")["label"], "Size " + std::to_string(c.After.back().first + 1));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShovelExperience,
    ::testing::Values(
        ExperienceCase{"short of the threshold", 0, 0, {{9}}, {{0, 9}}},
        ExperienceCase{"exactly the threshold", 0, 0, {{10}}, {{1, 0}}},
        ExperienceCase{"the surplus counts toward the next level", 0, 0, {{12}, {13}}, {{1, 2}, {2, 0}}},
        ExperienceCase{"a big find raises one level and the next finds the rest",
                       0,
                       0,
                       {{100}, {1}, {1}, {1}, {1}},
                       {{1, 90}, {2, 76}, {3, 55}, {4, 23}, {4, 24}}},
        ExperienceCase{"two finds in one frame are paid one after the other", 0, 5, {{10, 15}}, {{2, 5}}},
        ExperienceCase{"into the last level and no further", 8, 250, {{10}, {500}}, {{9, 4}, {9, 504}}},
        ExperienceCase{"the last level still collects", 9, 0, {{400}, {1}}, {{9, 400}, {9, 401}}}),
    [](const auto& info) { return testing::CaseName(info.param.Name); });

}  // namespace
}  // namespace game
