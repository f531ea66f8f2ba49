/*
 * Checks that the game's pictures reach the sprite atlas of an engine that has the game, and no
 * other. The ids come from two sides: those the static data names and those the sprite sheet
 * lists. Each is looked up in an engine's SpriteLibrary, and some tests go on to read pixels from
 * the atlas page. The last test starts a second engine to show that the sheet is shared and its
 * pictures are painted once.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/ui/Ui.h"
#include "game/data/BoosterData.h"
#include "game/data/ItemData.h"
#include "game/data/LevelData.h"
#include "game/data/StaticData.h"
#include "game/data/UpgradeData.h"
#include "game/flow/GameBootFixture.h"
#include "game/ui/art/GameSprites.h"
#include "support/EngineModules.h"

namespace game {
namespace {

// The game's sprites in the atlas of the booted game, beside an engine without the game.
class GameSpritesTest : public GameBootFixture {
protected:
    // Takes the engine as a parameter because the tests compare two of them. The reference belongs
    // to that engine's UI system, so the engine has to outlive it.
    static engine::ui::SpriteLibrary& SpritesOf(engine::Engine& e) {
        return engine::ui::UiSystem::Of(e.GetScene())->Sprites();
    }
    // Every sprite id the game's data names for its items, boosters, upgrades and levels.
    std::vector<std::string> ContentSpriteIds() {
        const StaticData& data = *Data().StaticData;
        // Ids are gathered as they come, and one used by two entries appears twice, which only
        // repeats a lookup.
        std::vector<std::string> ids;
        for (const auto& item : data.AllItems) {
            ids.push_back(item->ItemSprite);
        }
        for (const auto& booster : data.Boosters) {
            ids.push_back(booster->Sprite);
        }
        for (const auto& upgrade : data.AllUpgrades) {
            ids.push_back(upgrade->UpgradeSprite);
        }
        for (const auto& level : data.Levels) {
            ids.push_back(level->LevelSprite);
        }
        return ids;
    }
};

TEST_F(GameSpritesTest, ContentFindsItsSpritesInAnEngineWithTheGameOnly) {
    std::vector<std::string> ids = ContentSpriteIds();
    // Guards against data that failed to load: with an empty list the loop below would pass
    // without checking anything.
    ASSERT_GE(ids.size(), 20u);
    engine::testing_support::ModularEngine withoutGame;
    for (const std::string& id : ids) {
        EXPECT_NE(SpritesOf(*engine).Find(id), nullptr) << id;
        EXPECT_EQ(SpritesOf(withoutGame).Find(id), nullptr) << id << " is the game's art, not the engine's";
    }
    // The sheet may hold pictures that no data entry names, so its own ids are checked as well.
    for (const std::string& id : GameSprites().Ids()) {
        EXPECT_NE(SpritesOf(*engine).Find(id), nullptr) << id;
        EXPECT_EQ(SpritesOf(withoutGame).Find(id), nullptr) << id;
    }
}

TEST_F(GameSpritesTest, EveryGameSpriteIsAMostlyOpaqueColouredIcon) {
    const engine::ui::SpriteLibrary& sprites = SpritesOf(*engine);
    for (const std::string& id : GameSprites().Ids()) {
        ASSERT_NE(sprites.Find(id), nullptr) << id;
        const engine::ui::Sprite& s = *sprites.Find(id);
        const engine::Image& page = sprites.PageImage(s.Page);
        // The sprite's rect must lie within its page before the loops below read pixels through
        // it.
        ASSERT_LE(s.Pixels.X + s.Pixels.Width, page.Width) << id;
        ASSERT_LE(s.Pixels.Y + s.Pixels.Height, page.Height) << id;
        EXPECT_FALSE(s.IsSliced()) << id;
        int opaque = 0;
        bool coloured = false;
        for (int y = 0; y < s.Pixels.Height; ++y) {
            for (int x = 0; x < s.Pixels.Width; ++x) {
                glm::u8vec4 p = page.At(static_cast<int>(s.Pixels.X) + x, static_cast<int>(s.Pixels.Y) + y);
                opaque += p.w > 128;
                // A pixel counts as coloured when red and green, or green and blue, differ by more
                // than 24. (200, 180, 150) passes on its second pair, 30 apart, while a grey such
                // as (120, 120, 120) does not. The bytes are widened to int before subtracting, so
                // a negative difference does not wrap.
                coloured |= p.w > 128 && (std::abs(p.x - p.y) > 24 || std::abs(p.y - p.z) > 24);
            }
        }
        // The bar is an eighth of the area: a 64 by 64 sprite needs more than 512 opaque pixels.
        EXPECT_GT(opaque, s.Pixels.Width * s.Pixels.Height / 8) << id << " is mostly empty";
        EXPECT_TRUE(coloured) << id;
    }
}

// Another engine with the game (a second test fixture, say) packs the same pictures without registering or
// painting them again.
TEST_F(GameSpritesTest, AnotherEngineWithTheGamePaintsNothingAgain) {
    const engine::ui::SpriteSheet& sheet = GameSprites();
    std::vector<std::string> ids = sheet.Ids();
    // One call per id so far, made for the fixture's engine; the same count after the second
    // engine proves nothing was painted again.
    ASSERT_EQ(sheet.PainterCalls(), static_cast<int>(ids.size()));
    auto sink = std::make_shared<engine::MemoryLogSink>();
    // The sink is attached only while the second engine is built, so the errors looked for below
    // can come from that start alone.
    engine::Log::AddSink(sink);
    auto second = std::make_unique<testing_support::GameEngine>();
    engine::Log::RemoveSink(sink.get());
    std::vector<engine::LogRecord> lines;
    sink->Read(0, lines);
    for (const engine::LogRecord& line : lines) {
        EXPECT_NE(line.Level, engine::LogLevel::Error) << line.Text;
    }
    EXPECT_EQ(&GameSprites(), &sheet);
    EXPECT_EQ(sheet.Ids(), ids);
    EXPECT_EQ(sheet.PainterCalls(), static_cast<int>(ids.size()));

    const engine::ui::SpriteLibrary& a = SpritesOf(*engine);
    const engine::ui::SpriteLibrary& b = SpritesOf(*second);
    for (const std::string& id : ids) {
        ASSERT_NE(a.Find(id), nullptr) << id;
        ASSERT_NE(b.Find(id), nullptr) << id;
        const engine::ui::Sprite& sa = *a.Find(id);
        const engine::ui::Sprite* sb = b.Find(id);
        // The width of the first sprite is used to sample both, so the sizes have to agree first.
        ASSERT_EQ(sa.Size(), sb->Size()) << id;
        int w = static_cast<int>(sa.Pixels.Width);
        // Each atlas may place the picture elsewhere, so the pixel is found from each sprite's own
        // page and rect. With a width of 64 it is the one at (32, 32) inside the picture.
        EXPECT_EQ(a.PageImage(sa.Page).At(static_cast<int>(sa.Pixels.X) + w / 2,
                                          static_cast<int>(sa.Pixels.Y) + w / 2),
                  b.PageImage(sb->Page).At(static_cast<int>(sb->Pixels.X) + w / 2,
                                           static_cast<int>(sb->Pixels.Y) + w / 2))
            << id;
    }
}

}  // namespace
}  // namespace game
