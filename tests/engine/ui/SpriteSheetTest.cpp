/*
 * Checks that a sprite sheet runs its registered painters once, on first use, and that libraries
 * pack copies of the pictures it keeps. Registration comes first, then an optional cache file,
 * then painting through `Pictures()` or `AddSheet`; after painting, both further registrations and
 * a cache file are refused. Painters report through shared counters, so a test can tell a painted
 * picture from one that was kept or read back. The cache tests act out successive runs of a
 * program by building fresh sheets on one file path with a build stamp. Errors and rebuilds are
 * judged by the log records captured around a single step.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/storage/Storage.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/SpriteSheet.h"
#include "support/TempFolder.h"

namespace engine::ui {
namespace {

// Sheets of small plain pictures whose painters count their calls, and the log lines a step writes.
class SpriteSheetTest : public ::testing::Test {
protected:
    // The painter holds `calls` by reference, so the counter must outlive any painting by the
    // sheet. It is atomic because painters may run on several workers at once. The default zero
    // border gives a sprite that is not sliced.
    static SpriteSheet::Painter Counting(std::atomic<int>& calls, Color colour, int size = 8,
                                         glm::vec4 border = glm::vec4(0.0f)) {
        return [&calls, colour, size, border] {
            ++calls;
            return SpritePicture{engine::Image(size, size, colour), border};
        };
    }
    // Samples the centre of the sprite's rectangle on its page, away from its edges and
    // neighbours: a 12-pixel sprite at X = 20 is read at x = 26.
    static glm::u8vec4 Middle(const SpriteLibrary& library, const Sprite& s) {
        return library.PageImage(s.Page).At(static_cast<int>(s.Pixels.X + s.Pixels.Width / 2),
                                            static_cast<int>(s.Pixels.Y + s.Pixels.Height / 2));
    }
    // Captures just what is logged while `step` runs, since the sink is attached right before it
    // and detached right after. Work done outside the step, such as painting ahead of time, does
    // not count towards the lines.
    template <class Step>
    static std::vector<LogRecord> Logged(Step step) {
        auto sink = std::make_shared<MemoryLogSink>();
        Log::AddSink(sink);
        step();
        // The local shared pointer keeps the sink alive after its removal, so its records can
        // still be read below.
        Log::RemoveSink(sink.get());
        std::vector<LogRecord> lines;
        sink->Read(0, lines);
        return lines;
    }
};

TEST_F(SpriteSheetTest, PaintsOnceAndEveryLibraryThatAddsItPacksCopies) {
    SpriteSheet sheet;
    std::atomic<int> red{0}, green{0};
    // The 3-pixel border makes this sprite sliced, while green keeps the zero border, so one sheet
    // covers both kinds.
    ASSERT_TRUE(sheet.Register("sprites/test/red", Counting(red, {1, 0, 0, 1}, 12, {3, 3, 3, 3})));
    ASSERT_TRUE(sheet.Register("sprites/test/green", Counting(green, {0, 1, 0, 1})));
    EXPECT_EQ(sheet.Ids(), (std::vector<std::string>{"sprites/test/red", "sprites/test/green"}));
    EXPECT_EQ(red.load() + green.load(), 0) << "registering paints nothing";

    SpriteLibrary first, second;
    first.AddSheet(sheet);
    second.AddSheet(sheet);
    // Two libraries have added the sheet by now, yet each painter ran once: the second library got
    // the kept pictures.
    EXPECT_EQ(red.load(), 1);
    EXPECT_EQ(green.load(), 1);
    EXPECT_EQ(sheet.PainterCalls(), 2);
    // Both libraries must hold the right pixels on their own pages, not just the sprite's name and
    // size.
    for (const SpriteLibrary* library : {&first, &second}) {
        const Sprite* r = library->Find("sprites/test/red");
        const Sprite* g = library->Find("sprites/test/green");
        ASSERT_NE(r, nullptr);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(r->Size(), glm::vec2(12, 12));
        EXPECT_EQ(r->Border, glm::vec4(3, 3, 3, 3));
        EXPECT_FALSE(g->IsSliced());
        EXPECT_EQ(Middle(*library, *r), glm::u8vec4(255, 0, 0, 255));
        EXPECT_EQ(Middle(*library, *g), glm::u8vec4(0, 255, 0, 255));
    }
    SpriteLibrary without;
    EXPECT_EQ(without.Find("sprites/test/red"), nullptr)
        << "a sheet reaches only the libraries it is added to";
}

// Painters run on a few workers at once; each picture must land under its own id, in registration order.
TEST_F(SpriteSheetTest, ManySpritesKeepTheirOwnPicturesAndOrder) {
    SpriteSheet sheet;
    std::atomic<int> calls{0};
    constexpr int kCount = 40;
    for (int i = 0; i < kCount; ++i) {
        // Each picture is recognisable in two ways: widths run from 4 to 43, and red rises by
        // about 4 byte steps per sprite (255 / 64), so a picture under the wrong id shows up in
        // either check.
        sheet.Register("sprites/test/" + std::to_string(i), Counting(calls, {i / 64.0f, 0, 1, 1}, 4 + i));
    }
    const std::vector<SpriteSheet::Entry>& pictures = sheet.Pictures();
    ASSERT_EQ(pictures.size(), size_t(kCount));
    EXPECT_EQ(calls.load(), kCount);
    SpriteLibrary library;
    library.AddSheet(sheet);
    for (int i = 0; i < kCount; ++i) {
        std::string id = "sprites/test/" + std::to_string(i);
        EXPECT_EQ(pictures[i].Id, id);
        EXPECT_EQ(pictures[i].Sprite.Picture.Width, 4 + i) << id;
        const Sprite* s = library.Find(id);
        ASSERT_NE(s, nullptr) << id;
        // Only red is compared, because green and blue are the same in all 40 pictures. `ToBytes`
        // gives the expected value the same rounding.
        EXPECT_EQ(Middle(library, *s).x, ToBytes({i / 64.0f, 0, 1, 1}).x) << id;
    }
    // The same address means the sheet hands out its stored list, so the reference taken before
    // `AddSheet` is still good.
    EXPECT_EQ(&sheet.Pictures(), &pictures);
    EXPECT_EQ(calls.load(), kCount) << "asking again paints nothing";
}

TEST_F(SpriteSheetTest, RefusesDuplicatesMissingPaintersAndRegistrationsAfterPainting) {
    SpriteSheet sheet;
    std::atomic<int> first{0}, again{0}, late{0};
    ASSERT_TRUE(sheet.Register("sprites/test/dot", Counting(first, {1, 0, 0, 1})));
    struct Case {
        const char* What;
        std::string Id;
        SpriteSheet::Painter Paint;
        bool PaintFirst;
    };
    const Case cases[] = {
        {"an id the sheet has", "sprites/test/dot", Counting(again, {0, 0, 1, 1}), false},
        {"no painter", "sprites/test/nothing", nullptr, false},
        {"after painting", "sprites/test/late", Counting(late, {0, 1, 0, 1}), true},
    };
    // The order of the cases matters: painting closes the sheet for good, so the case that paints
    // first must come last. Otherwise the other two could be refused for being late instead of for
    // their own fault.
    for (const Case& c : cases) {
        // Painting happens outside `Logged`, so the one line expected below can come only from the
        // refused registration.
        if (c.PaintFirst) {
            sheet.Pictures();
        }
        bool added = true;
        std::vector<LogRecord> lines = Logged([&] { added = sheet.Register(c.Id, c.Paint); });
        EXPECT_FALSE(added) << c.What;
        ASSERT_EQ(lines.size(), 1u) << c.What;
        EXPECT_EQ(lines[0].Level, LogLevel::Error) << c.What;
        EXPECT_NE(lines[0].Text.find(c.Id), std::string::npos) << c.What << ": " << lines[0].Text;
    }
    EXPECT_EQ(sheet.Ids(), std::vector<std::string>{"sprites/test/dot"});
    SpriteLibrary library;
    library.AddSheet(sheet);
    // The refused duplicate would have painted blue, so a red middle shows that it did not replace
    // the first painter.
    EXPECT_EQ(Middle(library, *library.Find("sprites/test/dot")), glm::u8vec4(255, 0, 0, 255))
        << "the first painter of an id stays";
    EXPECT_EQ(library.Find("sprites/test/late"), nullptr);
    EXPECT_EQ(again.load() + late.load(), 0);
}

TEST_F(SpriteSheetTest, AFailingPainterIsLeftOutWithAnErrorNamingIt) {
    SpriteSheet sheet;
    std::atomic<int> calls{0};
    // The return type is spelled out because a lambda that only throws would otherwise be deduced
    // to return void and not fit the painter type.
    sheet.Register("sprites/test/broken", []() -> SpritePicture { throw std::runtime_error("no ink"); });
    sheet.Register("sprites/test/fine", Counting(calls, {1, 1, 0, 1}));
    std::vector<LogRecord> lines = Logged([&] { sheet.Pictures(); });
    // Exactly one line: the exception becomes an error record instead of leaving `Pictures()`, and
    // the healthy painter logs nothing.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Level, LogLevel::Error);
    EXPECT_NE(lines[0].Text.find("sprites/test/broken"), std::string::npos) << lines[0].Text;
    EXPECT_NE(lines[0].Text.find("no ink"), std::string::npos) << lines[0].Text;
    SpriteLibrary library;
    library.AddSheet(sheet);
    EXPECT_EQ(library.Find("sprites/test/broken"), nullptr);
    // `Find` reports a missing sprite as null, while `Get` falls back to the placeholder, so
    // callers of `Get` still have something to draw.
    EXPECT_EQ(&library.Get("sprites/test/broken"), &library.Placeholder());
    EXPECT_NE(library.Find("sprites/test/fine"), nullptr);
}

// The cache file of a sheet: one run paints and writes it, the next run of the same build reads it back.
class SpriteSheetCacheTest : public SpriteSheetTest {
protected:
    void SetUp() override {
        // The running test's name is part of the file name, so tests in this fixture do not read
        // each other's caches.
        path = (engine::testing_support::ProcessTempFolder() /
                ("sprites-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                 ".bin"))
                   .string();
        std::filesystem::remove(path);
    }
    void TearDown() override { std::filesystem::remove(path); }

    // A sheet of a few pictures in which every pixel differs, as the next run of a build registers it.
    std::unique_ptr<SpriteSheet> Sheet(const std::string& stamp, int extra = 0) {
        auto sheet = std::make_unique<SpriteSheet>();
        const int sprites = 3 + extra;
        for (int i = 0; i < sprites; ++i) {
            sheet->Register("sprites/test/" + std::to_string(i), [i] {
                engine::Image picture(5 + i, 9, {0, 0, 0, 1});
                for (int y = 0; y < picture.Height; ++y) {
                    for (int x = 0; x < picture.Width; ++x) {
                        // Sprite 2 has (160, 200, 120, 243) at x = 4, y = 8. In the 8-pixel-wide
                        // sprite 3, x = 7 gives 280, which wraps to 24 in a byte; that is no other
                        // column's value, so the pixels still differ.
                        picture.Set(x, y, glm::u8vec4(x * 40, y * 25, i * 60, 255 - x - y));
                    }
                }
                // The border varies by sprite and has a fraction, so a cache that rounded it or
                // mixed up its sides would be caught.
                return SpritePicture{picture, glm::vec4(i, 1, 2, 0.5f)};
            });
        }
        // Must come before the first `Pictures()` call, as a painted sheet refuses a cache file.
        EXPECT_TRUE(sheet->UseCacheFile(path, stamp));
        return sheet;
    }
    static void ExpectSamePictures(const SpriteSheet& a, const SpriteSheet& b) {
        // A size mismatch ends this helper before the loop can index past the shorter list; the
        // calling test itself goes on.
        ASSERT_EQ(a.Pictures().size(), b.Pictures().size());
        for (size_t i = 0; i < a.Pictures().size(); ++i) {
            const SpriteSheet::Entry& x = a.Pictures()[i];
            const SpriteSheet::Entry& y = b.Pictures()[i];
            EXPECT_EQ(x.Id, y.Id);
            EXPECT_EQ(x.Sprite.Picture.Width, y.Sprite.Picture.Width) << x.Id;
            EXPECT_EQ(x.Sprite.Picture.Height, y.Sprite.Picture.Height) << x.Id;
            EXPECT_EQ(x.Sprite.Picture.Pixels, y.Sprite.Picture.Pixels) << x.Id;
            EXPECT_EQ(x.Sprite.Border, y.Sprite.Border) << x.Id;
        }
    }

    std::string path;
};

TEST_F(SpriteSheetCacheTest, TheNextRunOfTheSameBuildReadsThePicturesInsteadOfPainting) {
    auto first = Sheet("build 1");
    first->Pictures();
    EXPECT_EQ(first->PainterCalls(), 3);
    ASSERT_TRUE(std::filesystem::exists(path));

    auto next = Sheet("build 1");
    std::vector<LogRecord> lines = Logged([&] { next->Pictures(); });
    EXPECT_EQ(next->PainterCalls(), 0);
    EXPECT_TRUE(lines.empty());
    ExpectSamePictures(*next, *first);
    SpriteLibrary library;
    library.AddSheet(*next);
    const Sprite* s = library.Find("sprites/test/2");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Size(), glm::vec2(7, 9));
    EXPECT_EQ(s->Border, glm::vec4(2, 1, 2, 0.5f));

    // Reading from the cache counts as painted too: this sheet ran no painter, yet it refuses
    // another cache file.
    std::vector<LogRecord> refused = Logged([&] { EXPECT_FALSE(next->UseCacheFile(path, "build 2")); });
    ASSERT_EQ(refused.size(), 1u) << "too late once painted";
    EXPECT_EQ(refused[0].Level, LogLevel::Error);
}

TEST_F(SpriteSheetCacheTest, AStaleOrDamagedCacheIsPaintedOverAndWrittenAgain) {
    struct Case {
        const char* What;
        // The stamp of the second run; the file itself is always written with "build 1".
        std::string Stamp;
        int Extra;  // sprites more than the build that wrote the file had
        std::function<void(std::string&)> Damage;
    };
    const Case cases[] = {
        {"written by another build", "build 2", 0, nullptr},
        {"for other sprites", "build 1", 1, nullptr},
        {"cut short", "build 1", 0, [](std::string& b) { b.resize(b.size() / 2); }},
        {"a byte changed", "build 1", 0, [](std::string& b) { b[b.size() / 2] ^= 0x10; }},
        {"not a cache file", "build 1", 0, [](std::string& b) { b = "{\"type\": \"Template\"}"; }},
        {"empty", "build 1", 0, [](std::string& b) { b.clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        std::filesystem::remove(path);
        Sheet("build 1")->Pictures();
        if (c.Damage) {
            std::string bytes = *Storage::ReadFile(path);
            c.Damage(bytes);
            ASSERT_TRUE(Storage::WriteFileAtomic(path, bytes));
        }
        auto painted = Sheet(c.Stamp, c.Extra);
        std::vector<LogRecord> lines = Logged([&] { painted->Pictures(); });
        // A cache that does not match is dropped whole: with one extra sprite all 4 are painted,
        // though 3 of them were in the file.
        EXPECT_EQ(painted->PainterCalls(), 3 + c.Extra);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].Level, LogLevel::Info) << "a rebuilt cache is no fault: " << lines[0].Text;

        auto read = Sheet(c.Stamp, c.Extra);
        read->Pictures();
        EXPECT_EQ(read->PainterCalls(), 0) << "the file was written again";
        ExpectSamePictures(*read, *painted);
    }
}

TEST_F(SpriteSheetCacheTest, AFailedPainterLeavesNoCacheSoTheNextRunPaintsAgain) {
    auto sheet = std::make_unique<SpriteSheet>();
    sheet->Register("sprites/test/broken", []() -> SpritePicture { throw std::runtime_error("no ink"); });
    sheet->UseCacheFile(path, "build 1");
    Logged([&] { sheet->Pictures(); });
    // A file written here would lack the broken sprite, and the next run would read that gap back
    // instead of trying the painter again.
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(SpriteSheetCacheTest, ACacheThatCannotBeWrittenOnlyCostsTheNextRunItsPainting) {
    // A file where the cache's folder should be.
    const std::string blocker = path + ".folder";
    ASSERT_TRUE(Storage::WriteFileAtomic(blocker, "x"));
    // `path` changes before `Sheet` is called, because `Sheet` passes the member on to
    // `UseCacheFile`.
    path = blocker + "/sprites.bin";
    auto sheet = Sheet("build 1");
    std::vector<LogRecord> lines = Logged([&] { sheet->Pictures(); });
    // Removed before the checks, since `TearDown` deletes only `path`, which now names something
    // beneath the blocker.
    std::filesystem::remove(blocker);
    EXPECT_EQ(sheet->PainterCalls(), 3);
    EXPECT_EQ(sheet->Pictures().size(), 3u);
    for (const LogRecord& line : lines) {
        EXPECT_EQ(line.Level, LogLevel::Info) << line.Text;
    }
}

}  // namespace
}  // namespace engine::ui
