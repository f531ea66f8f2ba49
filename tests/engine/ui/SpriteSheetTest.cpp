#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/SpriteSheet.h"

namespace engine::ui {
namespace {

// Sheets of small plain pictures whose painters count their calls, and the log lines a step writes.
class SpriteSheetTest : public ::testing::Test {
protected:
    static SpriteSheet::Painter Counting(std::atomic<int>& calls, Color colour, int size = 8,
                                         glm::vec4 border = glm::vec4(0.0f)) {
        return [&calls, colour, size, border] {
            ++calls;
            return SpritePicture{engine::Image(size, size, colour), border};
        };
    }
    static glm::u8vec4 Middle(const SpriteLibrary& library, const Sprite& s) {
        return library.PageImage(s.Page).At(static_cast<int>(s.Pixels.X + s.Pixels.Width / 2),
                                            static_cast<int>(s.Pixels.Y + s.Pixels.Height / 2));
    }
    template <class Step>
    static std::vector<LogRecord> Logged(Step step) {
        auto sink = std::make_shared<MemoryLogSink>();
        Log::AddSink(sink);
        step();
        Log::RemoveSink(sink.get());
        std::vector<LogRecord> lines;
        sink->Read(0, lines);
        return lines;
    }
};

TEST_F(SpriteSheetTest, PaintsOnceAndEveryLibraryThatAddsItPacksCopies) {
    SpriteSheet sheet;
    std::atomic<int> red{0}, green{0};
    ASSERT_TRUE(sheet.Register("sprites/test/red", Counting(red, {1, 0, 0, 1}, 12, {3, 3, 3, 3})));
    ASSERT_TRUE(sheet.Register("sprites/test/green", Counting(green, {0, 1, 0, 1})));
    EXPECT_EQ(sheet.Ids(), (std::vector<std::string>{"sprites/test/red", "sprites/test/green"}));
    EXPECT_EQ(red.load() + green.load(), 0) << "registering paints nothing";

    SpriteLibrary first, second;
    first.AddSheet(sheet);
    second.AddSheet(sheet);
    EXPECT_EQ(red.load(), 1);
    EXPECT_EQ(green.load(), 1);
    EXPECT_EQ(sheet.PainterCalls(), 2);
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
        EXPECT_EQ(Middle(library, *s).x, ToBytes({i / 64.0f, 0, 1, 1}).x) << id;
    }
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
    for (const Case& c : cases) {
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
    EXPECT_EQ(Middle(library, *library.Find("sprites/test/dot")), glm::u8vec4(255, 0, 0, 255))
        << "the first painter of an id stays";
    EXPECT_EQ(library.Find("sprites/test/late"), nullptr);
    EXPECT_EQ(again.load() + late.load(), 0);
}

TEST_F(SpriteSheetTest, AFailingPainterIsLeftOutWithAnErrorNamingIt) {
    SpriteSheet sheet;
    std::atomic<int> calls{0};
    sheet.Register("sprites/test/broken", []() -> SpritePicture { throw std::runtime_error("no ink"); });
    sheet.Register("sprites/test/fine", Counting(calls, {1, 1, 0, 1}));
    std::vector<LogRecord> lines = Logged([&] { sheet.Pictures(); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Level, LogLevel::Error);
    EXPECT_NE(lines[0].Text.find("sprites/test/broken"), std::string::npos) << lines[0].Text;
    EXPECT_NE(lines[0].Text.find("no ink"), std::string::npos) << lines[0].Text;
    SpriteLibrary library;
    library.AddSheet(sheet);
    EXPECT_EQ(library.Find("sprites/test/broken"), nullptr);
    EXPECT_EQ(&library.Get("sprites/test/broken"), &library.Placeholder());
    EXPECT_NE(library.Find("sprites/test/fine"), nullptr);
}

}  // namespace
}  // namespace engine::ui
