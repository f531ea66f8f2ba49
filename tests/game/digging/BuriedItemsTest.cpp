// Buried items learn what they are once, from the catalogue entry whose template bears their object's name,
// and a found item pays its points with a "+N" over the place it has jumped to.

#include <gtest/gtest.h>

#include <string>

#include "game/data/StaticData.h"
#include "game/digging/CaseNames.h"
#include "game/digging/DiggingLevelFixture.h"

namespace game {
namespace {

struct InitCase {
    const char* Name;
    const char* ObjectName;  // given to the spawned coin's object before it is initialised; "" keeps it
    const char* Known;       // the item it is said to be before, "" for none
    const char* Becomes;
};

class ItemInit : public DiggingLevel, public ::testing::WithParamInterface<InitCase> {};

TEST_P(ItemInit, AnItemIsWhatItsNameSaysOrTheTutorialItem) {
    const InitCase& c = GetParam();
    Entity item = SpawnItem("templates/items/coin", kBuried);
    ASSERT_FALSE(item.Has<ItemDataComponent>());
    if (*c.ObjectName) {
        ObjectOf(item).SetName(c.ObjectName);
    }
    if (*c.Known) {
        for (const auto& data : Data().StaticData->AllItems) {
            if (data->Id == c.Known) {
                item.Get<ItemDataComponent>().Value = data;
            }
        }
    }
    Frames(1);
    EXPECT_TRUE(item.Has<InitedMarker>());
    ASSERT_TRUE(item.Has<ItemDataComponent>());
    EXPECT_EQ(DataOf(item).Id, c.Becomes);

    // Once initialised, it stays what it became.
    ObjectOf(item).SetName("Gem");
    Frames(1);
    EXPECT_EQ(DataOf(item).Id, c.Becomes);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ItemInit,
    ::testing::Values(InitCase{"named as its template", "", "", "coin"},
                      InitCase{"named as another item's template", "Ring", "", "ring"},
                      InitCase{"a renamed copy is the tutorial item", "Coin (1)", "", "bone"},
                      InitCase{"the name is matched exactly", "coin", "", "bone"},
                      InitCase{"an item that knows what it is keeps it", "", "gem", "gem"}),
    [](const auto& info) { return testing::CaseName(info.param.Name); });

// The find is paid the frame after the dig-out: the item leaves the digging, and its points go to the shovel
// with the "+N" over where the item has got to, which has begun its jump.
TEST_F(DiggingLevel, AFoundItemPaysItsPointsAboveItsJump) {
    Entity coin = SpawnItem("templates/items/coin", kBuried);
    Frames(1);
    Place(coin, kClear);
    ASSERT_GT(UntilDugOut(coin), 0);
    ASSERT_TRUE(coin.Has<ItemFoundRequest>());
    EXPECT_FALSE(coin.Has<FoundState>());
    EXPECT_EQ(Runtime().ShovelExp, 0.0f);

    Frames(1);
    EXPECT_FALSE(coin.Has<ItemFoundRequest>());
    EXPECT_TRUE(coin.Has<FoundState>());
    EXPECT_EQ(Runtime().ShovelLevel, 1) << "12 points pass the first threshold of 10";
    EXPECT_FLOAT_EQ(Runtime().ShovelExp, 2.0f);
    const engine::Json texts = Run("get effects")["texts"];
    ASSERT_EQ(texts.size(), 1u) << texts.dump();
    EXPECT_EQ(texts[0]["text"], "+12");
    const glm::vec3 item = ObjectOf(coin).GetTransform().Position();
    EXPECT_GT(item.y, kClear.y) << "on its way up";
    const float x = texts[0]["position"][0], y = texts[0]["position"][1], z = texts[0]["position"][2];
    EXPECT_NEAR(x, kClear.x, 1e-3f);
    EXPECT_NEAR(z, kClear.z, 1e-3f);
    EXPECT_GT(y, item.y + 1.5f) << "well above the item";

    // Found once: the digging leaves it alone from now on.
    Frames(30);
    EXPECT_FLOAT_EQ(Runtime().ShovelExp, 2.0f);
    EXPECT_EQ(Runtime().ShovelLevel, 1);
}

}  // namespace
}  // namespace game
