// Buffered and awaited strokes through the kit's per-frame step: order, callbacks, tickets, the frame they
// land in, and strokes whose terrain goes away.

#include "TerrainKitTestSupport.h"

#include <stdexcept>

namespace engine::terrain::test {
namespace {

// Queues strokes, steps the engine frame by frame and checks when each one reaches the ground and
// when its callback or waiting routine runs. Queued strokes wait for the kit's LateUpdate, where
// up to MaxBufferedPerFrame of them are applied in order before their callbacks run. Tickets
// report whether a stroke is done, and awaiting a stroke resumes the routine in a later frame.
// Every test needs the terrain set up first, which the fixture does.
class TerrainKitBuffered : public TerrainKitFixture {
protected:
    void SetUp() override { kit->SetupTerrain(*terrain); }
};

TEST_F(TerrainKitBuffered, StrokesArriveInOrderOverTheNextFramesEachCallbackAfterItsChange) {
    // Five strokes at two a frame take three frames: 0 and 1, then 2 and 3, then 4.
    kit->MaxBufferedPerFrame = 2;
    std::vector<std::pair<int, uint64_t>> calls;  // stroke, frame
    std::vector<uint64_t> tickets;
    // Each stroke digs deeper at the same spot, so a callback can see that its own stroke is in (the
    // callbacks of one frame run once all of its strokes are in).
    for (int i = 0; i < 5; ++i) {
        // Depths run from 0.25 to 1.25, so the surface goes from 2 down to 1.75 and at last to
        // 0.75.
        const float depth = 0.25f * (i + 1);
        tickets.push_back(kit->ModifyBuffered(terrain, {4, 2, 4}, BrushShape::Sphere, ActionType::Dig, 0,
                                              1.0f, depth, 8.0f, false, false, [this, &calls, i, depth] {
                                                  calls.emplace_back(i, engine.FrameCount());
                                                  // Only an upper bound, because the next stroke of
                                                  // the same frame may be in already: the callback of
                                                  // stroke 0 allows up to 1.8 and can find 1.5.
                                                  EXPECT_LE(ProbeHeight(4, 4), 2.0f - depth + 0.05f) << i;
                                                  // Stroke 1 throws after it has recorded its call.
                                                  // The later strokes must still arrive, and the
                                                  // exception must end up as the single log line
                                                  // checked at the end.
                                                  if (i == 1) {
                                                      throw std::runtime_error("the dig system tripped");
                                                  }
                                              }));
        ASSERT_NE(tickets.back(), 0u);
    }
    EXPECT_EQ(kit->PendingCount(), 5u);
    EXPECT_NEAR(ProbeHeight(4, 4), 2.0f, 0.02f);

    const uint64_t mark = LogMark();
    // The number of the frame that the next Frames(1) runs.
    const uint64_t first = engine.FrameCount() + 1;
    Frames(1);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_TRUE(kit->IsApplied(tickets[1]));
    EXPECT_FALSE(kit->IsApplied(tickets[2]));
    // Two frames would be enough for the remaining three strokes; the third shows that no callback
    // runs twice.
    Frames(3);
    EXPECT_EQ(calls, (std::vector<std::pair<int, uint64_t>>{
                         {0, first}, {1, first}, {2, first + 1}, {3, first + 1}, {4, first + 2}}));
    EXPECT_EQ(kit->PendingCount(), 0u);
    for (uint64_t t : tickets) {
        EXPECT_TRUE(kit->IsApplied(t));
    }
    // 0 is what a rejected stroke returns, and the number after the last ticket has not been
    // handed out; neither may count as applied.
    EXPECT_FALSE(kit->IsApplied(0));
    EXPECT_FALSE(kit->IsApplied(tickets.back() + 1));
    const auto problems = ProblemsSince(mark);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].Text.find("the dig system tripped"), std::string::npos);
}

TEST_F(TerrainKitBuffered, ACallbackMayQueueMoreThatLandsNextFrame) {
    std::vector<int> calls;
    kit->ModifyBuffered(terrain, Stroke({3, 2, 4}, 0.5f), [&] {
        calls.push_back(0);
        // Queued while callbacks are running, so it must wait for the next frame, behind stroke 1
        // which was queued before it.
        kit->ModifyBuffered(terrain, Stroke({5, 2, 4}, 0.5f), [&] { calls.push_back(2); });
        kit->ProcessBuffered(0);  // from a callback: waits for the next step
    });
    kit->ModifyBuffered(terrain, Stroke({4, 2, 4}, 0.5f), [&] { calls.push_back(1); });
    Frames(1);
    EXPECT_EQ(calls, (std::vector<int>{0, 1}));
    Frames(1);
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 2}));
}

TEST_F(TerrainKitBuffered, ImmediateStrokesGoAheadOfQueuedOnes) {
    std::vector<std::string> order;
    // The order shows in the height: the dig takes the ground from 2 to 1 and the add then fills
    // it up to 3. The other way round, the dig would cut the added sphere away again and leave 1.
    kit->ModifyBuffered(terrain, Stroke({4, 2, 4}, 1.0f, BrushShape::Sphere, ActionType::Add),
                        [&] { order.push_back("buffered add"); });
    ASSERT_TRUE(kit->ModifyImmediate(terrain, Stroke({4, 2, 4}, 1.0f)));
    EXPECT_NEAR(ProbeHeight(4, 4), 1.0f, 0.05f);
    Frames(1);
    EXPECT_EQ(order, std::vector<std::string>{"buffered add"});
    EXPECT_NEAR(ProbeHeight(4, 4), 3.0f, 0.05f);
}

TEST_F(TerrainKitBuffered, StrokesForADestroyedTerrainAreDroppedWithAWarningAndCountAsDone) {
    Terrain& other = MakeTerrain("Other", "kit_other", {20, 0, 0});
    kit->SetupTerrain(other);
    int calls = 0;
    const uint64_t lost = kit->ModifyBuffered(terrain, Stroke({4, 2, 4}, 1.0f), [&] { ++calls; });
    const uint64_t kept = kit->ModifyBuffered(&other, Stroke({24, 2, 4}, 1.0f), [&] { ++calls; });
    scene().Destroy(terrain->GetObject());
    // Destroying is deferred; the flush makes sure the terrain is gone before the queue is next
    // processed.
    scene().FlushDestroyed();
    const uint64_t mark = LogMark();
    Frames(1);
    EXPECT_EQ(calls, 1);
    // A dropped stroke counts as done although its callback never ran, so code polling the ticket
    // does not wait for ever.
    EXPECT_TRUE(kit->IsApplied(lost));
    EXPECT_TRUE(kit->IsApplied(kept));
    EXPECT_NEAR(ProbeHeight(24, 4), 1.0f, 0.05f);
    const auto problems = ProblemsSince(mark);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].Text.find("dropped"), std::string::npos) << problems[0].Text;
}

TEST_F(TerrainKitBuffered, AnAwaitedStrokeResumesTheRoutineOnlyAfterItIsApplied) {
    std::vector<std::string> steps;
    float heightWhenResumed = 0;
    // The coroutine uses the captures through the lambda object, so the lambda has to be a named
    // local that outlives the routine.
    auto dig = [&]() -> Routine {
        steps.push_back("start");
        co_await kit->ModifyAsync(terrain, {4, 2, 4}, BrushShape::HalfSphere, ActionType::Dig, 0, 1.0f, 1.0f,
                                  8.0f, false, false);
        heightWhenResumed = ProbeHeight(4, 4);
        steps.push_back("dug at frame " + std::to_string(engine.FrameCount()));
    };
    // Start runs the routine up to its first co_await, so the stroke is already queued when it
    // returns.
    engine.Routines().Start(dig());
    EXPECT_EQ(steps, std::vector<std::string>{"start"});
    EXPECT_EQ(kit->PendingCount(), 1u);
    EXPECT_NEAR(ProbeHeight(4, 4), 2.0f, 0.02f);

    const uint64_t frame = engine.FrameCount();
    Frames(1);  // applied in this frame's LateUpdate, after the routine step
    EXPECT_EQ(steps.size(), 1u);
    EXPECT_EQ(kit->PendingCount(), 0u);
    Frames(1);
    ASSERT_EQ(steps.size(), 2u);
    // If the routine starts after frame 10, the stroke lands late in frame 11 and the routine goes
    // on in frame 12.
    EXPECT_EQ(steps[1], "dug at frame " + std::to_string(frame + 2));
    EXPECT_NEAR(heightWhenResumed, 1.0f, 0.05f);
}

TEST_F(TerrainKitBuffered, ARejectedAwaitedStrokeEndsAtOnceAndARoutineOutlivingTheKitEnds) {
    bool ended = false;
    auto rejected = [&]() -> Routine {
        // The negative size is refused, so the await must not suspend: the routine runs to its end
        // inside Start.
        co_await kit->ModifyAsync(terrain, Stroke({4, 2, 4}, -1.0f));
        ended = true;
    };
    const uint64_t mark = LogMark();
    engine.Routines().Start(rejected());
    EXPECT_TRUE(ended);
    EXPECT_EQ(ProblemsSince(mark).size(), 1u);
    EXPECT_EQ(kit->PendingCount(), 0u);

    ended = false;
    auto orphaned = [&]() -> Routine {
        co_await kit->ModifyAsync(terrain, Stroke({4, 2, 4}, 1.0f));
        ended = true;
    };
    engine.Routines().Start(orphaned());
    // The routine is still waiting when its kit is destroyed; it must be let go instead of hanging
    // on a ticket that nobody will process.
    scene().Destroy(kit->GetObject());
    Frames(2);
    EXPECT_TRUE(ended);
}

}  // namespace
}  // namespace engine::terrain::test
