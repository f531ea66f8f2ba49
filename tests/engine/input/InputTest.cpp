/*
 * Checks how fed key and pointer events become the state that a frame sees. The Inject calls only
 * hand events in; BeginFrame applies them, and the getters then answer for that frame until the
 * next BeginFrame. Down and up edges last one frame, while held state and pointer position stay
 * until an event changes them. The script tests feed the same Input through text commands, so they
 * too need a BeginFrame before a command shows.
 */
#include <gtest/gtest.h>

#include "engine/core/Automation.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

TEST(InputKeys, EdgesLastOneFrameAndHeldLastsUntilUp) {
    Input input;
    input.InjectKey(Key::Space, true);
    EXPECT_FALSE(input.GetKey(Key::Space)) << "fed events wait for the next frame";

    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyDown(Key::Space));
    EXPECT_TRUE(input.GetKey(Key::Space));
    EXPECT_FALSE(input.GetKeyUp(Key::Space));
    EXPECT_TRUE(input.AnyKeyDown());

    // Nothing was fed since the last frame, so this call just ends the edge and leaves the key
    // held.
    input.BeginFrame();
    EXPECT_FALSE(input.GetKeyDown(Key::Space));
    EXPECT_TRUE(input.GetKey(Key::Space));
    EXPECT_FALSE(input.AnyKeyDown());

    input.InjectKey(Key::Space, false);
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyUp(Key::Space));
    EXPECT_FALSE(input.GetKey(Key::Space));

    input.BeginFrame();
    EXPECT_FALSE(input.GetKeyUp(Key::Space));
}

TEST(InputKeys, PressAndReleaseWithinOneFrameReportsBothEdges) {
    Input input;
    input.InjectKey(Key::A, true);
    input.InjectKey(Key::A, false);
    // Both events are applied in this one call. The edges are kept apart from the held state, so a
    // tap shorter than a frame is still seen, while the held state follows the last event.
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyDown(Key::A));
    EXPECT_TRUE(input.GetKeyUp(Key::A));
    EXPECT_FALSE(input.GetKey(Key::A));
}

TEST(InputKeys, RepeatedDownIsNotANewEdgeAndKeysAreIndependent) {
    Input input;
    input.InjectKey(Key::Left, true);
    input.BeginFrame();
    input.InjectKey(Key::Left, true);  // an OS key repeat that slipped through
    input.InjectKey(Key::Right, true);
    input.BeginFrame();
    // Left was already down, so another down changes nothing; Right goes from up to down in the
    // same frame and gets its edge.
    EXPECT_FALSE(input.GetKeyDown(Key::Left));
    EXPECT_TRUE(input.GetKey(Key::Left));
    EXPECT_TRUE(input.GetKeyDown(Key::Right));
    EXPECT_FALSE(input.GetKey(Key::Up));
    EXPECT_FALSE(input.GetKey(Key::Unknown));
    EXPECT_FALSE(input.GetKey(Key::Count)) << "out-of-range keys read as not held";
}

TEST(InputKeys, ReleaseAllDropsHeldStateWithoutEdges) {
    Input input;
    input.InjectKey(Key::W, true);
    input.InjectPointer({10, 20}, true);
    input.BeginFrame();
    // Since no up edge follows, code that acts on a key or pointer release does not run because of
    // this call.
    input.ReleaseAll();
    input.BeginFrame();
    EXPECT_FALSE(input.GetKey(Key::W));
    EXPECT_FALSE(input.GetKeyUp(Key::W));
    EXPECT_FALSE(input.PointerHeld());
    EXPECT_FALSE(input.PointerUp());
}

TEST(InputPointer, TouchLifecycleAndPositions) {
    Input input;
    input.SetWindowSize({200, 400});
    input.InjectPointerMove({50, 100});
    input.BeginFrame();
    EXPECT_FALSE(input.PointerHeld());
    EXPECT_EQ(input.PointerPosition(), glm::vec2(50, 100));

    input.InjectPointer({60, 100}, true);
    input.BeginFrame();
    EXPECT_TRUE(input.PointerDown());
    EXPECT_TRUE(input.PointerHeld());
    // Measured from the position of the frame before: x went from 50 to 60, y stayed at 100.
    EXPECT_EQ(input.PointerDelta(), glm::vec2(10, 0));

    // Moves while pressed keep the press.
    input.InjectPointerMove({100, 200});
    input.BeginFrame();
    EXPECT_FALSE(input.PointerDown());
    EXPECT_TRUE(input.PointerHeld());
    // Position divided by window size: 100/200 and 200/400. The canvas point below scales that by
    // the canvas size, giving 1080 * 0.5 = 540 and 1920 * 0.5 = 960. Halves are exact in floating
    // point, so comparing for equality works.
    EXPECT_EQ(input.PointerNormalized(), glm::vec2(0.5f, 0.5f));
    EXPECT_EQ(input.PointerInCanvas({1080, 1920}), glm::vec2(540, 960));

    input.InjectPointer({100, 200}, false);
    input.BeginFrame();
    EXPECT_TRUE(input.PointerUp());
    EXPECT_FALSE(input.PointerHeld());
    input.BeginFrame();
    EXPECT_FALSE(input.PointerUp());
}

TEST(InputPointer, TapWithinOneFrameReportsDownAndUp) {
    Input input;
    input.InjectPointer({5, 5}, true);
    input.InjectPointer({5, 5}, false);
    input.BeginFrame();
    EXPECT_TRUE(input.PointerDown());
    EXPECT_TRUE(input.PointerUp());
    EXPECT_FALSE(input.PointerHeld());
}

TEST(KeyNames, RoundTripAndAliases) {
    // Walks the enum by number, so a new key placed before Count is covered by itself. If two keys
    // shared a name, one of them would come back as the other and fail here.
    for (int i = 1; i < static_cast<int>(Key::Count); ++i) {
        Key k = static_cast<Key>(i);
        auto back = KeyFromName(KeyName(k));
        ASSERT_TRUE(back.has_value()) << KeyName(k);
        EXPECT_EQ(*back, k);
    }
    struct Case {
        const char* Name;
        std::optional<Key> Expected;
    };
    // Covers other spellings and letter cases of known keys, then a name that no key has and an
    // empty one, which must both give no key.
    for (const Case& c : {Case{"space", Key::Space}, Case{"7", Key::Digit7}, Case{"enter", Key::Return},
                          Case{"Esc", Key::Escape}, Case{"f11", Key::F11}, Case{"Hyper", std::nullopt},
                          Case{"", std::nullopt}}) {
        EXPECT_EQ(KeyFromName(c.Name), c.Expected) << c.Name;
    }
}

class InputScript : public ::testing::Test {
protected:
    // The commands act on this fixture's Input, so a test can feed by script and read the result
    // through the getters.
    void SetUp() override { RegisterInputAutomation(automation, input); }
    Json Run(const std::string& line) { return *automation.Execute(line); }

    Automation automation;
    Input input;
};

TEST_F(InputScript, KeyAndPointerVerbsFeedTheNextFrame) {
    Run("key space down");
    Run("pointer 30 40 down");
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyDown(Key::Space));
    EXPECT_TRUE(input.PointerDown());
    EXPECT_EQ(input.PointerPosition(), glm::vec2(30, 40));

    // Reports the state as of the last BeginFrame, with keys under their proper names even though
    // the command said "space".
    Json state = Run("get input");
    EXPECT_EQ(state["held"], Json::array({"Space"}));
    EXPECT_EQ(state["pointer"]["held"], true);

    Run("key Space up");
    Run("pointer 35 40 move");
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyUp(Key::Space));
    EXPECT_TRUE(input.PointerHeld()) << "a move keeps the press";

    // Without "down" or "up" the command feeds both events.
    Run("key Return");
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyDown(Key::Return));
    EXPECT_TRUE(input.GetKeyUp(Key::Return)) << "press is a down and an up in one frame";
}

TEST_F(InputScript, BadArgumentsAnswerWithErrorsAndFeedNothing) {
    // A pointer past a million pixels once went on as an infinite float and reached the UI's arithmetic.
    for (const char* line : {"key", "key Hyper", "key A sideways", "pointer 1", "pointer x 2",
                             "pointer 1 2 hover", "pointer nan 2 down", "pointer 1 inf down",
                             "pointer 1e308 1e308 down", "pointer 0 -1000001 down", "pointer 3e38 0 move"}) {
        Json answer = Run(line);
        EXPECT_EQ(answer["ok"], false) << line;
        EXPECT_TRUE(answer.contains("error")) << line;
    }
    // Applies whatever was fed, so an event that slipped in along with an error answer would show
    // up here as a press or a moved pointer.
    input.BeginFrame();
    EXPECT_FALSE(input.PointerDown());
    EXPECT_EQ(input.PointerPosition(), glm::vec2(0.0f));

    EXPECT_EQ(Run("pointer -1000000 1000000 down")["ok"], true) << "the farthest accepted";
    input.BeginFrame();
    // A million is exact in a float, so the limit itself comes through unrounded.
    EXPECT_EQ(input.PointerPosition(), glm::vec2(-1e6f, 1e6f));
}

}  // namespace
}  // namespace engine
