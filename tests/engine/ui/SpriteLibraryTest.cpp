/*
 * Checks the sprite library: its generated pictures, their places on the shared pages, lookup by
 * id, and adding or replacing pictures. A sprite holds a page index and a pixel rect, so tests
 * that look at a picture fetch the page with PageImage and offset into it by that rect. Tests that
 * only look things up share one library, while those that add pictures build their own, which
 * keeps the shared set of ids unchanged whatever order the tests run in.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/ui/SpriteArt.h"
#include "engine/ui/SpriteLibrary.h"

namespace engine::ui {
namespace {

// The library is generated once for the whole suite: it is the same every time.
class SpriteLibraryTest : public ::testing::Test {
protected:
    // Runs before the suite's first test, and the matching teardown after its last, so `library`
    // is valid inside each test body but not outside the suite.
    static void SetUpTestSuite() { library = std::make_unique<SpriteLibrary>(); }
    static void TearDownTestSuite() { library.reset(); }

    // Opaque pixels of a sprite, and whether any is not plain grey.
    static void Count(const Sprite& s, int& opaque, bool& coloured) {
        const engine::Image& page = library->PageImage(s.Page);
        // Both results are reset here, so callers can reuse their variables without clearing them.
        opaque = 0;
        coloured = false;
        for (int y = 0; y < s.Pixels.Height; ++y) {
            for (int x = 0; x < s.Pixels.Width; ++x) {
                glm::u8vec4 p = page.At(static_cast<int>(s.Pixels.X) + x, static_cast<int>(s.Pixels.Y) + y);
                opaque += p.w > 128;
                // Neighbouring channels must differ by more than 24, so a faintly tinted grey does
                // not count as coloured: (200, 190, 185) is grey, (200, 170, 170) is not. The
                // bytes are promoted to int before subtracting, so a negative difference does not
                // wrap round.
                coloured |= p.w > 128 && (std::abs(p.x - p.y) > 24 || std::abs(p.y - p.z) > 24);
            }
        }
    }
    static inline std::unique_ptr<SpriteLibrary> library;
};

TEST_F(SpriteLibraryTest, EveryEngineSpriteHasAPictureInItsPage) {
    // A minimum count keeps the loop below from passing on an empty or shortened list.
    ASSERT_GE(EngineSprites().Ids().size(), 36u);
    for (const std::string& id : EngineSprites().Ids()) {
        const Sprite* s = library->Find(id);
        ASSERT_NE(s, nullptr) << id;
        // This has to stop the test on failure, since the index is used to fetch the page just
        // below.
        ASSERT_LT(s->Page, library->PageCount()) << id;
        EXPECT_GT(s->Pixels.Width, 16) << id;
        const engine::Image& page = library->PageImage(s->Page);
        EXPECT_LE(s->Pixels.X + s->Pixels.Width, page.Width) << id;
        EXPECT_LE(s->Pixels.Y + s->Pixels.Height, page.Height) << id;
        // UV is the same rect as Pixels, given as a fraction of the page's size.
        EXPECT_NEAR(s->UV.X, s->Pixels.X / page.Width, 1e-6f) << id;
        int opaque = 0;
        bool coloured = false;
        Count(*s, opaque, coloured);
        // These pictures may have few pixels above the half-opaque mark that Count uses, so the
        // coverage check would say nothing about them.
        bool translucentOnPurpose =
            id == "sprites/ui/shade" || id == "sprites/ui/joystick_back" || id == "sprites/ui/ring";
        if (!translucentOnPurpose) {
            // An eighth of the rect has to be opaque: for a 64 × 64 sprite, more than 512 pixels.
            EXPECT_GT(opaque, s->Pixels.Width * s->Pixels.Height / 8) << id << " is mostly empty";
        }
    }
}

// The game's art (items, boosters, upgrades, level badges) comes from the game's sheet, never the engine's.
TEST_F(SpriteLibraryTest, HoldsOnlyTheEnginesOwnSprites) {
    std::vector<std::string> expected = EngineSprites().Ids();
    expected.push_back("white");
    expected.push_back("placeholder");
    std::vector<std::string> ids = library->Ids();
    // Sorting both lists leaves the order of ids open, while comparing whole vectors still catches
    // a missing, extra or duplicated one.
    std::sort(ids.begin(), ids.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ids, expected);
    for (const std::string& id : EngineSprites().Ids()) {
        EXPECT_TRUE(id.starts_with("sprites/ui/") || id.starts_with("sprites/icons/")) << id;
    }
}

TEST_F(SpriteLibraryTest, IconsAreColouredAndSlicedSpritesCarryBorders) {
    for (const char* id : {"sprites/icons/coin", "sprites/icons/star", "sprites/icons/gift",
                           "sprites/icons/clock", "sprites/ui/button_green"}) {
        int opaque = 0;
        bool coloured = false;
        Count(*library->Find(id), opaque, coloured);
        EXPECT_TRUE(coloured) << id;
    }
    for (const char* id : {"sprites/ui/panel", "sprites/ui/panel_dark", "sprites/ui/button",
                           "sprites/ui/button_green", "sprites/ui/button_blue", "sprites/ui/button_red",
                           "sprites/ui/button_grey", "sprites/ui/bar_back", "sprites/ui/bar_fill"}) {
        const Sprite& s = *library->Find(id);
        EXPECT_TRUE(s.IsSliced()) << id;
        // x and z are the borders on the horizontal axis, y and w on the vertical. The comparison
        // is strict because a sliced sprite needs at least some middle to stretch.
        EXPECT_LT(s.Border.x + s.Border.z, s.Pixels.Width) << id << ": borders leave a middle";
        EXPECT_LT(s.Border.y + s.Border.w, s.Pixels.Height) << id;
    }
    EXPECT_FALSE(library->Find("sprites/icons/coin")->IsSliced());
}

TEST_F(SpriteLibraryTest, UnknownIdsGetThePlaceholderAndOneWarning) {
    auto sink = std::make_shared<MemoryLogSink>();
    // The sink is attached just around the two lookups so that other log lines are not counted.
    // The local shared pointer keeps it alive for reading after it is removed.
    Log::AddSink(sink);
    const Sprite& a = library->Get("sprites/icons/nope");
    library->Get("sprites/icons/nope");
    Log::RemoveSink(sink.get());
    // Compares addresses: an unknown id yields the placeholder object itself, not a copy of it.
    EXPECT_EQ(&a, &library->Placeholder());
    std::vector<LogRecord> lines;
    sink->Read(0, lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].Text.find("sprites/icons/nope"), std::string::npos);
    // Sampled two pixels in from the corner of the rect, through the page the returned sprite
    // names.
    glm::u8vec4 grey =
        library->PageImage(a.Page).At(static_cast<int>(a.Pixels.X) + 2, static_cast<int>(a.Pixels.Y) + 2);
    EXPECT_EQ(grey.x, grey.y);
    EXPECT_EQ(grey.y, grey.z) << "neutral grey, not magenta";
}

TEST_F(SpriteLibraryTest, InlineSpritesAndAddedPictures) {
    EXPECT_EQ(&library->Inline(0), library->Find("sprites/icons/coin"));
    EXPECT_EQ(&library->Inline(3), library->Find("sprites/icons/lock"));
    // An index with no sprite behind it falls back to the placeholder, as an unknown id does.
    EXPECT_EQ(&library->Inline(9), &library->Placeholder());
    SpriteLibrary own;
    const Sprite& added = own.Add("sprites/custom/dot", engine::Image(8, 8, {1, 0, 0, 1}), {2, 2, 2, 2});
    EXPECT_EQ(own.Find("sprites/custom/dot"), &added);
    // Offset 4 is the middle of the 8 × 8 picture, inside the 2-pixel borders. The float colour 1
    // arrives as byte 255.
    EXPECT_EQ(own.PageImage(added.Page)
                  .At(static_cast<int>(added.Pixels.X) + 4, static_cast<int>(added.Pixels.Y) + 4),
              glm::u8vec4(255, 0, 0, 255));
    EXPECT_TRUE(added.IsSliced());
}

TEST_F(SpriteLibraryTest, PicturesLargerThanAPageAreRefused) {
    SpriteLibrary own;
    int pages = own.PageCount();
    // One picture far too wide, one too tall, and one just over the width limit; 2044 is accepted
    // below, so 2046 pins the limit closely.
    for (glm::ivec2 size : {glm::ivec2(3000, 8), glm::ivec2(8, 1100), glm::ivec2(2046, 8)}) {
        std::string id = "sprites/custom/big_" + std::to_string(size.x) + "x" + std::to_string(size.y);
        // A new sink for each size, so the count of one covers that refusal alone.
        auto sink = std::make_shared<MemoryLogSink>();
        Log::AddSink(sink);
        const Sprite& s = own.Add(id, engine::Image(size.x, size.y, {1, 0, 0, 1}));
        Log::RemoveSink(sink.get());
        EXPECT_EQ(&s, &own.Placeholder()) << id;
        // A refused picture leaves its id unregistered, though the caller still gets a usable
        // reference.
        EXPECT_EQ(own.Find(id), nullptr) << id;
        std::vector<LogRecord> lines;
        sink->Read(0, lines);
        ASSERT_EQ(lines.size(), 1u) << id;
        EXPECT_EQ(lines[0].Level, LogLevel::Error) << id;
    }
    // Refusals must not leave an extra page behind.
    EXPECT_EQ(own.PageCount(), pages);
    const Sprite& widest = own.Add("sprites/custom/widest", engine::Image(2044, 8, {0, 1, 0, 1}));
    EXPECT_EQ(own.Find("sprites/custom/widest"), &widest) << "exactly a page wide with its padding";
}

TEST_F(SpriteLibraryTest, ReplacingAnIdKeepsReferencesToIt) {
    SpriteLibrary own;
    // Both references are taken before the replacements and read after them, so Add has to update
    // the existing entry in place instead of making a new one.
    const Sprite& dot = own.Add("sprites/custom/dot", engine::Image(8, 8, {1, 0, 0, 1}));
    const Sprite& white = own.White();
    own.Add("sprites/custom/dot", engine::Image(6, 6, {0, 1, 0, 1}));
    // The built-in ids can be replaced in the same way, and White then returns the same object
    // with the new picture.
    own.Add("white", engine::Image(4, 4, {0, 0, 1, 1}));
    EXPECT_EQ(own.Find("sprites/custom/dot"), &dot);
    EXPECT_EQ(dot.Id, "sprites/custom/dot");
    EXPECT_EQ(dot.Pixels.Width, 6);
    // The page and rect are read again from `dot`, since the new picture need not lie where the
    // old one did.
    EXPECT_EQ(
        own.PageImage(dot.Page).At(static_cast<int>(dot.Pixels.X) + 3, static_cast<int>(dot.Pixels.Y) + 3),
        glm::u8vec4(0, 255, 0, 255));
    EXPECT_EQ(&own.White(), &white);
    EXPECT_EQ(own.PageImage(white.Page)
                  .At(static_cast<int>(white.Pixels.X) + 1, static_cast<int>(white.Pixels.Y) + 1),
              glm::u8vec4(0, 0, 255, 255));
}

}  // namespace
}  // namespace engine::ui
