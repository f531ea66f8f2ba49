/*
 * Checks the feed that turns each frame's pointer edges into the single pressed flag ImGui is
 * given. One flag cannot show a press and a release in the same frame, so the feed gives the first
 * edge at once and holds the others back for the following frames. Each case plays its frames
 * through one feed and compares the flags, and a separate test covers dropping what is held back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/console/PointerFeed.h"

namespace engine::console {
namespace {

// One frame of the input's pointer: its edges and whether it is held after them.
struct Frame {
    bool Down, Up, Held;
};

struct FeedCase {
    const char* What;
    std::vector<Frame> Frames;
    std::vector<bool> Pressed;  // what ImGui is given, frame by frame
};

class PointerFeedCases : public ::testing::TestWithParam<FeedCase> {};

TEST_P(PointerFeedCases, KeepsEveryPressAndReleaseOneFrameEach) {
    // One feed serves the whole case, since edges held back in one frame come out in later ones.
    PointerFeed feed;
    std::vector<bool> pressed;
    for (const Frame& f : GetParam().Frames) {
        pressed.push_back(feed.Next(f.Down, f.Up, f.Held));
    }
    EXPECT_EQ(pressed, GetParam().Pressed);
}

constexpr Frame kIdle{false, false, false};
constexpr Frame kPress{true, false, true};
constexpr Frame kHold{false, false, true};
constexpr Frame kRelease{false, true, false};
constexpr Frame kTap{true, true, false};     // down and up within one frame
// Has the same two edges as kTap; only Held tells that the press came last.
constexpr Frame kRepress{true, true, true};  // let go and pressed again within one frame

// For two taps in consecutive frames, frame 1 gives the first press, frame 2 its release while the
// second tap waits, frame 3 the second press and frame 4 its release: true, false, true, false,
// then idle.
INSTANTIATE_TEST_SUITE_P(Cases, PointerFeedCases,
                         ::testing::Values(FeedCase{"slow_press_passes_through",
                                                    {kIdle, kPress, kHold, kRelease, kIdle},
                                                    {false, true, true, false, false}},
                                           FeedCase{"tap_in_one_frame_becomes_press_then_release",
                                                    {kIdle, kTap, kIdle, kIdle},
                                                    {false, true, false, false}},
                                           FeedCase{"taps_in_consecutive_frames_are_each_seen",
                                                    {kTap, kTap, kIdle, kIdle, kIdle},
                                                    {true, false, true, false, false}},
                                           FeedCase{"press_right_after_a_tap_waits_for_its_release",
                                                    {kTap, kPress, kHold, kRelease},
                                                    {true, false, true, false}},
                                           FeedCase{"release_and_press_again_in_one_frame",
                                                    {kPress, kRepress, kHold, kRelease},
                                                    {true, false, true, false}}),
                         [](const auto& info) { return std::string(info.param.What); });

TEST(PointerFeed, ResetDropsWhatIsQueued) {
    PointerFeed feed;
    // Only the tap's press comes out here; its release is still queued when Reset is called.
    EXPECT_TRUE(feed.Next(true, true, false));
    feed.Reset();  // the panel closed before the tap's release was given
    EXPECT_FALSE(feed.Next(false, false, false));
    EXPECT_TRUE(feed.Next(false, false, true)) << "a pointer held when the panel opens is pressed";
}

}  // namespace
}  // namespace engine::console
