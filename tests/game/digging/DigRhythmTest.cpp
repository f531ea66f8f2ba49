// The dig rhythm: the shovel starts its stab every DigInterval of ground travelled since the last stab, never
// while it stands; the stab scrapes, then carves, and a trigger while a stab runs waits for the next one.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "game/digging/CaseNames.h"
#include "game/digging/DiggingLevelFixture.h"
#include "game/digging/ShovelRig.h"
#include "game/digging/StartDigSystem.h"

namespace game {
namespace {

using engine::ecs::Entity;

constexpr glm::vec3 kStart{0.0f, 0.3f, 0.0f};

struct RhythmCase {
    const char* Name;
    std::vector<glm::vec3> Moves;  // added to the shovel's position before each run
    std::vector<int> Digs;         // the runs (from 1) that start a stab
};

class DigRhythm : public testing::ShovelRig, public ::testing::WithParamInterface<RhythmCase> {
protected:
    void SetUp() override {
        shovel = Shovel(kStart);
        animator = &DigAnimation(shovel);
        Schedule<StartDigSystem>();
    }
    engine::SceneObject& Object() { return *shovel.Get<GameObjectProvider>().Value; }

    Entity shovel;
    engine::anim::Animator* animator = nullptr;
};

// Each run either starts a stab (the trigger set, the dig state on, the dig position moved to where the
// shovel is) or leaves all three as they were.
TEST_P(DigRhythm, AStabEveryIntervalOfGroundTravelled) {
    const RhythmCase& c = GetParam();
    std::vector<int> digs;
    glm::vec3 lastDig = kStart;
    for (size_t i = 0; i < c.Moves.size(); ++i) {
        const int run = static_cast<int>(i) + 1;
        engine::Transform& transform = Object().GetTransform();
        transform.SetPosition(transform.Position() + c.Moves[i]);
        Run();
        const bool started = animator->GetBool("IsDig");
        if (started) {
            digs.push_back(run);
            lastDig = transform.Position();
            animator->ResetTrigger("IsDig");
            EXPECT_TRUE(shovel.Has<InDigState>()) << "run " << run;
            shovel.Del<InDigState>();
        } else {
            EXPECT_FALSE(shovel.Has<InDigState>()) << "run " << run;
        }
        EXPECT_EQ(shovel.Get<ShovelLastDigPosition>().Value, lastDig) << "run " << run;
    }
    EXPECT_EQ(digs, c.Digs);
}

constexpr float kI = testing::ShovelRig::kDigInterval;

INSTANTIATE_TEST_SUITE_P(
    Table, DigRhythm,
    ::testing::Values(
        RhythmCase{"standing still never digs", std::vector<glm::vec3>(120, glm::vec3(0.0f)), {}},
        RhythmCase{"exactly the interval digs", {{kI, 0, 0}}, {1}},
        RhythmCase{"just short of it does not", {{kI - 0.001f, 0, 0}, {0, 0, 0}}, {}},
        RhythmCase{"small steps add up from the last dig",
                   {{0.2f, 0, 0}, {0.2f, 0, 0}, {0.1f, 0, 0}, {0.2f, 0, 0}, {0.2f, 0, 0}, {0.1f, 0, 0}},
                   {3, 6}},
        RhythmCase{"the distance is measured in the plane of both axes", {{0.3f, 0, 0.34f}}, {1}},
        RhythmCase{"one long move is one stab", {{3 * kI, 0, 0}, {0, 0, 0}}, {1}},
        RhythmCase{"there and back again is no travel", {{0.3f, 0, 0}, {-0.3f, 0, 0}, {-0.1f, 0, 0}}, {}},
        RhythmCase{"sinking where it stands is no travel", {{0, -0.5f, 0}, {0, -0.5f, 0}, {0.1f, 0, 0}}, {}},
        RhythmCase{"travel on a slope counts over the ground", {{0.4f, -0.3f, 0}, {0.05f, -0.1f, 0}}, {2}}),
    [](const auto& info) { return testing::CaseName(info.param.Name); });

// A shovel that is not set up yet, or that has no object, is left alone; one without an animated view still
// keeps the rhythm.
TEST_F(DigRhythm, KeepsTheRhythmWithoutAViewAndWaitsForItsConfiguration) {
    shovel.Del<ShovelDataComponent>();
    Object().GetTransform().SetPosition(kStart + glm::vec3(1, 0, 0));
    Run();
    EXPECT_FALSE(animator->GetBool("IsDig"));
    EXPECT_EQ(shovel.Get<ShovelLastDigPosition>().Value, kStart);

    shovel.Get<ShovelDataComponent>().Value = statics.ShovelData;
    shovel.Del<AnimatorProvider>();
    Run();
    EXPECT_TRUE(shovel.Has<InDigState>());
    EXPECT_EQ(shovel.Get<ShovelLastDigPosition>().Value, kStart + glm::vec3(1, 0, 0));
}

// The stab in frames of 1/60 s, counted from the frame after the trigger: it scrapes in frame 5 (0.08 s in),
// carves in frame 8 (0.12 s in) and is back at rest after frame 13 (0.22 s). `Again` triggers once more after
// that many frames (0: never).
struct StabCase {
    const char* Name;
    int Again;
    int Stabs;
};

class DigStab : public testing::ShovelRig, public ::testing::WithParamInterface<StabCase> {
protected:
    void SetUp() override {
        shovel = Shovel(kStart);
        animator = &DigAnimation(shovel);
        Frames(1);
    }
    Entity shovel;
    engine::anim::Animator* animator = nullptr;
};

TEST_P(DigStab, ATriggerDuringAStabWaitsAndEveryStabCarves) {
    const StabCase& c = GetParam();
    constexpr int kScrape = 5, kCarve = 8, kEnd = 13;
    animator->SetTrigger("IsDig");
    std::vector<int> scrapes, carves;
    float played = 0;
    for (int frame = 1; frame <= 40; ++frame) {
        Frames(1);
        const engine::anim::AnimatorStateInfo state = animator->GetCurrentStateInfo();
        if (frame <= kEnd) {
            EXPECT_TRUE(state.IsName("Dig")) << "frame " << frame;
            EXPECT_GT(state.NormalizedTime, played) << "the stab never starts over, frame " << frame;
        }
        played = state.NormalizedTime;
        if (shovel.Has<DigRequest>()) {
            scrapes.push_back(frame);
            shovel.Del<DigRequest>();
        }
        if (shovel.Has<DigOutRequest>()) {
            carves.push_back(frame);
            shovel.Del<DigOutRequest>();
        }
        if (frame == c.Again) {
            animator->SetTrigger("IsDig");
        }
    }
    ASSERT_EQ(scrapes.size(), static_cast<size_t>(c.Stabs));
    ASSERT_EQ(carves.size(), static_cast<size_t>(c.Stabs));
    EXPECT_EQ(scrapes[0], kScrape);
    EXPECT_EQ(carves[0], kCarve) << "the carve of the running stab still comes, on time";
    if (c.Stabs == 2) {
        // The waiting trigger starts the next stab once the first is over, and that one scrapes and carves
        // too.
        EXPECT_GT(scrapes[1], std::max(kEnd, c.Again));
        EXPECT_GT(carves[1], scrapes[1]);
        EXPECT_LE(carves[1], scrapes[1] + kCarve - kScrape);
    }
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Idle"));
}

INSTANTIATE_TEST_SUITE_P(Table, DigStab,
                         ::testing::Values(StabCase{"one trigger one stab", 0, 1},
                                           StabCase{"again as the stab begins", 1, 2},
                                           StabCase{"again between scrape and carve", 6, 2},
                                           StabCase{"again after the carve", 10, 2},
                                           StabCase{"again once it is back at rest", 20, 2}),
                         [](const auto& info) { return testing::CaseName(info.param.Name); });

// In the level, the shovel drops from where it is spawned onto the floor and stands there: more than a dig
// interval of fall, and not one stab or stroke.
TEST_F(DiggingLevel, TheShovelDroppingOntoTheFloorDoesNotDig) {
    const engine::Json start = Run("get shovel");
    Frames(120);
    const engine::Json end = Run("get shovel");
    EXPECT_GT(start["position"][1].get<float>() - end["position"][1].get<float>(), 0.45f) << end.dump();
    EXPECT_FALSE(end["inDig"]);
    EXPECT_EQ(end["brush"]["strokes"], 0);
    EXPECT_FALSE(end["brush"]["pending"]);
}

// Driven with the stick, the shovel digs as it goes, never more often than once per dig interval of its
// travel; let go, it stops, finishes what it started and digs no more.
TEST_F(DiggingLevel, DrivingTheShovelDigsAlongItsWayAndStoppingEndsIt) {
    Frames(60);
    auto strokes = [this] { return Run("get shovel")["brush"]["strokes"].get<int>(); };
    auto position = [this] {
        const engine::Json at = Run("get shovel")["position"];
        return glm::vec2(at[0].get<float>(), at[2].get<float>());
    };
    const glm::vec2 from = position();
    ASSERT_EQ(strokes(), 0);
    ASSERT_NE(Run("stick 0 1")["ok"], false);
    Frames(60);
    const float travelled = glm::distance(position(), from);
    const int driving = strokes();
    EXPECT_GT(travelled, 2.0f);
    EXPECT_GE(driving, 3);
    EXPECT_LE(driving, static_cast<int>(travelled / kI) + 1);

    Run("release");
    Frames(30);
    const int stopped = strokes();
    EXPECT_LE(stopped - driving, 2) << "the stab under way and the one waiting";
    const glm::vec2 still = position();
    Frames(60);
    EXPECT_EQ(strokes(), stopped);
    EXPECT_LT(glm::distance(position(), still), 0.05f);
}

}  // namespace
}  // namespace game
