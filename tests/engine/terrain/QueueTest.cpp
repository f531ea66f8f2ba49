// Buffered strokes: order, callbacks, tickets, rejected strokes, and what ray casts see before and after.

#include "TerrainTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace engine::terrain::test {
namespace {

// Drives the stroke queue by hand and compares the ground with what should have been applied so
// far. Enqueue only hands out a ticket; ProcessQueue later applies the waiting strokes in order
// and calls each accepted stroke's callback after its change. DugDepth measures the result with a
// probe along z = 6, so the strokes are centred on that line at the surface height of 3. Before
// Setup the queue holds its strokes back.
class VoxelTerrainQueue : public ::testing::Test {
protected:
    void SetUp() override {
        terrain.SetLogSink([this](int level, const std::string& message) {
            log.push_back({level, message});
        });
        terrain.Setup();
    }

    // Depth of ground below the surface at x (from a probe straight down), 0 when the ground is untouched.
    float DugDepth(float x) const {
        // From 3.9 a length of 4 reaches y = -0.1, just past the floor of the field.
        const auto hit = terrain.Raycast({x, 3.9f, 6.0f}, {0, -1, 0}, 4.0f);
        // A hit at y = 2.5 gives 0.5; no hit means the ground is dug through, which counts as the
        // full 3 units.
        return hit ? 3.0f - hit->Point.y : 3.0f;
    }

    VoxelTerrain terrain{SmallDesc()};
    std::vector<std::pair<int, std::string>> log;
};

TEST_F(VoxelTerrainQueue, AppliesInOrderAndCallsEachCallbackOnceAfterItsChange) {
    std::vector<int> calls;
    std::vector<uint64_t> tickets;
    // Later strokes dig at the same spot deeper, so each callback can check that its own stroke is in.
    for (int i = 0; i < 5; ++i) {
        // Radii run from 0.25 to 1.25 around one centre on the surface, so each sphere swallows
        // the one before and the depth equals the radius.
        const float depth = 0.25f * (i + 1);
        // The index and depth are copied because the callback runs long after this pass of the
        // loop has ended; the list of calls outlives it and is held by reference.
        tickets.push_back(
            terrain.Enqueue(Stroke({6.0f, 3.0f, 6.0f}, depth, BrushShape::Sphere), [&, i, depth] {
                calls.push_back(i);
                EXPECT_GE(DugDepth(6.0f), depth - 0.05f) << "stroke " << i;
            }));
    }
    EXPECT_EQ(terrain.PendingCount(), 5u);
    EXPECT_NEAR(DugDepth(6.0f), 0.0f, 0.02f);
    for (size_t i = 1; i < tickets.size(); ++i) {
        EXPECT_GT(tickets[i], tickets[i - 1]);
    }

    // Takes strokes 0 and 1 only; the second has radius 0.25 * 2 = 0.5, the depth expected below.
    terrain.ProcessQueue(2);
    EXPECT_EQ(calls, (std::vector<int>{0, 1}));
    EXPECT_NEAR(DugDepth(6.0f), 0.5f, 0.05f);  // strokes 2-4 are still waiting
    EXPECT_TRUE(terrain.IsApplied(tickets[1]));
    EXPECT_FALSE(terrain.IsApplied(tickets[2]));
    EXPECT_EQ(terrain.PendingCount(), 3u);

    terrain.ProcessQueue();
    // A second call on the drained queue must not run any callback again.
    terrain.ProcessQueue();
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(terrain.PendingCount(), 0u);
    for (uint64_t t : tickets) {
        EXPECT_TRUE(terrain.IsApplied(t));
    }
    // Neither 0 nor a ticket that has not been handed out yet may read as applied.
    EXPECT_FALSE(terrain.IsApplied(0));
    EXPECT_FALSE(terrain.IsApplied(tickets.back() + 1));
}

TEST_F(VoxelTerrainQueue, RaysSeeAModifyAtOnceAndAnEnqueueAfterProcessing) {
    ASSERT_TRUE(terrain.Modify(Stroke({3.0f, 3.0f, 6.0f}, 0.5f)));
    EXPECT_NEAR(DugDepth(3.0f), 0.5f, 0.05f);

    terrain.Enqueue(Stroke({9.0f, 3.0f, 6.0f}, 0.5f));
    EXPECT_NEAR(DugDepth(9.0f), 0.0f, 0.02f);
    terrain.ProcessQueue();
    EXPECT_NEAR(DugDepth(9.0f), 0.5f, 0.05f);
}

TEST_F(VoxelTerrainQueue, ARejectedStrokeIsLoggedCountsAsAppliedAndGetsNoCallback) {
    int good = 0, bad = 0;
    const uint64_t first = terrain.Enqueue(Stroke({4.0f, 3.0f, 6.0f}, 0.5f), [&] { ++good; });
    // The negative size makes the stroke invalid, yet it still gets a ticket. It must count as
    // applied after processing, or a caller polling that ticket would wait forever.
    const uint64_t rejected = terrain.Enqueue(Stroke({4.0f, 3.0f, 6.0f}, -1.0f), [&] { ++bad; });
    const uint64_t last = terrain.Enqueue(Stroke({8.0f, 3.0f, 6.0f}, 0.5f), [&] { ++good; });
    terrain.ProcessQueue();
    EXPECT_EQ(good, 2);
    EXPECT_EQ(bad, 0);
    EXPECT_TRUE(terrain.IsApplied(first));
    EXPECT_TRUE(terrain.IsApplied(rejected));
    EXPECT_TRUE(terrain.IsApplied(last));
    // The sink was set before Setup, so this also shows that neither Setup nor the two good
    // strokes logged anything.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].first, 2);
    EXPECT_NE(log[0].second.find("Size"), std::string::npos) << log[0].second;
    EXPECT_NE(log[0].second.find("ticket " + std::to_string(rejected)), std::string::npos) << log[0].second;
}

TEST_F(VoxelTerrainQueue, CallbacksMayQueueMoreAndAThrowingCallbackDoesNotLoseTheRest) {
    std::vector<int> calls;
    terrain.Enqueue(Stroke({4.0f, 3.0f, 6.0f}, 0.5f), [&] {
        calls.push_back(0);
        // A stroke queued from a callback is left for a later ProcessQueue, which is why one
        // stroke is still pending after the outer call.
        terrain.Enqueue(Stroke({5.0f, 3.0f, 6.0f}, 0.5f), [&] { calls.push_back(2); });
        terrain.ProcessQueue();  // nested: does nothing until the outer call is done
        // The exception must end up in the log and not leave ProcessQueue, so that stroke 1 is
        // still applied and called back.
        throw std::runtime_error("boom");
    });
    terrain.Enqueue(Stroke({6.0f, 3.0f, 6.0f}, 0.5f), [&] { calls.push_back(1); });
    terrain.ProcessQueue();
    EXPECT_EQ(calls, (std::vector<int>{0, 1}));
    EXPECT_EQ(terrain.PendingCount(), 1u);
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().second.find("boom"), std::string::npos);
    terrain.ProcessQueue();
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 2}));
}

TEST(VoxelTerrainQueueSetup, StrokesQueuedBeforeSetupWaitForIt) {
    VoxelTerrain terrain(SmallDesc());
    int called = 0;
    const uint64_t ticket = terrain.Enqueue(Stroke({6.0f, 3.0f, 6.0f}, 0.5f), [&] { ++called; });
    terrain.ProcessQueue();
    // Processing before Setup must keep the stroke, neither dropping it nor marking it as applied.
    EXPECT_FALSE(terrain.IsApplied(ticket));
    terrain.Setup();
    terrain.ProcessQueue();
    EXPECT_TRUE(terrain.IsApplied(ticket));
    EXPECT_EQ(called, 1);
}

}  // namespace
}  // namespace engine::terrain::test
