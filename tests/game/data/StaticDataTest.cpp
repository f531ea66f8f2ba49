/*
 * Checks the lookup tables that a manual start builds from the loaded documents, and the content
 * errors raised when those documents clash. Most tests build a Hub from the test documents,
 * optionally passing in documents of their own, then call ManualStart and read the tables through
 * hub.Static(). Layer masks are the exception: they are read, or rejected, without a start. The
 * booster and upgrade queries are exercised by changing the player's data in the same Hub and
 * asking again. The item Id check runs on bare Assets with no Hub.
 */
#include <gtest/gtest.h>

#include "DataTestContent.h"

namespace game {
namespace {

using testing::Hub;
using testing::TempDataFolder;
using testing::TestDocuments;

// Flattens a group to its Ids in stored order, so comparing the result checks order as well as
// membership.
std::vector<std::string> Ids(const std::vector<engine::AssetRef<ItemData>>& items) {
    std::vector<std::string> ids;
    for (const auto& item : items) {
        ids.push_back(item->Id);
    }
    return ids;
}

class StaticDataTables : public ::testing::Test {
protected:
    // Built anew before each test body and destroyed after it, so it outlives the Hub local to
    // that body.
    TempDataFolder _folder;
};

TEST_F(StaticDataTables, InjectDataBuildsTheLookupTables) {
    Hub hub;
    hub.Data->ManualStart();
    const StaticData& s = hub.Static();

    // Items keep the order of AllItems inside their group; groups appear at their first item.
    ASSERT_EQ(s.ItemsByGroup.Count(), 3u);
    EXPECT_EQ(Ids(s.ItemsByGroup.At(ItemsGroupType::Small)), (std::vector<std::string>{"bone", "coin"}));
    EXPECT_EQ(Ids(s.ItemsByGroup.At(ItemsGroupType::Medium)), std::vector<std::string>{"skull"});
    EXPECT_EQ(Ids(s.ItemsByGroup.At(ItemsGroupType::Big)), std::vector<std::string>{"chest"});
    EXPECT_EQ(s.ItemsByGroup.begin()->first, ItemsGroupType::Small);

    ASSERT_EQ(s.BoosterByType.Count(), 2u);
    EXPECT_FLOAT_EQ(s.BoosterByType.At(BoosterType::Dynamite)->Value, 3);
    EXPECT_FALSE(s.BoosterByType.ContainsKey(BoosterType::Scanner));

    // Both upgrades are keyed by UpgradeType, while the stat table below holds one entry because
    // DetectRange is not a base-stat upgrade.
    ASSERT_EQ(s.AllUpgradeDataByUpgradeType.Count(), 2u);
    EXPECT_EQ(s.AllUpgradeDataByUpgradeType.At(UpgradeType::DetectRange)->MaxLevel, 5);

    // Only base-stat upgrades are listed by stat.
    ASSERT_EQ(s.StatUpgradeDataByStatType.Count(), 1u);
    EXPECT_EQ(s.StatUpgradeDataByStatType.At(StatType::Speed)->UpgradeType, UpgradeType::Speed);

    // Upgrades and boosters know the hub.
    EXPECT_EQ(s.AllUpgrades[0]->SharedData.Get(), hub.Data);
    EXPECT_EQ(s.Boosters[1]->SharedData.Get(), hub.Data);
}

TEST_F(StaticDataTables, TablesAreRebuiltOnEveryStart) {
    Hub hub;
    // Plants stale entries before the start: the Scanner key must be gone afterwards. Starting
    // twice also catches tables that accumulate, since appending would give bone, coin, bone,
    // coin.
    hub.Static().ItemsByGroup.Set(ItemsGroupType::Big, {});
    hub.Static().BoosterByType.Set(BoosterType::Scanner, {});
    hub.Data->ManualStart();
    hub.Data->ManualStart();
    EXPECT_EQ(Ids(hub.Static().ItemsByGroup.At(ItemsGroupType::Small)),
              (std::vector<std::string>{"bone", "coin"}));
    EXPECT_FALSE(hub.Static().BoosterByType.ContainsKey(BoosterType::Scanner));
}

struct DuplicateCase {
    const char* Name;
    // The second document whose key collides with one already in the test content; StaticText then
    // lists both.
    engine::Assets::Document Added;
    const char* StaticText;
    // Part of the error text that tells which table and key clashed.
    const char* Mentions;
};

// WithParamInterface adds the parameter to an existing fixture; TestWithParam would bring in a
// second ::testing::Test base.
class StaticDataDuplicates : public StaticDataTables, public ::testing::WithParamInterface<DuplicateCase> {};

TEST_P(StaticDataDuplicates, RepeatedKeysFailTheStartNamingTheTable) {
    const DuplicateCase& c = GetParam();
    // Built outside the try block, so these documents must load without error and the clash has to
    // surface in ManualStart.
    Hub hub(TestDocuments({c.Added, {"static", "", c.StaticText}}));
    try {
        hub.Data->ManualStart();
        FAIL() << "expected a content error";
    } catch (const engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find(c.Mentions), std::string::npos) << e.what();
    }
}

// In the BaseStats case the new upgrade has its own UpgradeType, Nitro, so it passes the table
// keyed by type and collides only on StatType Speed. The Name of each case becomes the test name
// suffix, so it must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Tables, StaticDataDuplicates,
    ::testing::Values(
        DuplicateCase{"Boosters",
                      {"boosters/dynamite_2", "", R"({"type": "BoosterData", "BoosterType": "Dynamite"})"},
                      R"({"type": "StaticData", "Boosters": ["boosters/dynamite", "boosters/dynamite_2"]})",
                      "two boosters with BoosterType Dynamite"},
        DuplicateCase{"Upgrades",
                      {"upgrades/speed_2", "", R"({"type": "UpgradeData", "UpgradeType": "Speed"})"},
                      R"({"type": "StaticData", "AllUpgrades": ["upgrades/speed", "upgrades/speed_2"]})",
                      "two upgrades with UpgradeType Speed"},
        DuplicateCase{"BaseStats",
                      {"upgrades/nitro", "", R"({"type": "UpgradeData", "UpgradeType": "Nitro",
                                                   "StatType": "Speed", "IsBaseStat": true})"},
                      R"({"type": "StaticData", "AllUpgrades": ["upgrades/speed", "upgrades/nitro"]})",
                      "two base-stat upgrades with StatType Speed"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(StaticDataTables, LayersComeFromTheMasks) {
    Hub hub;
    EXPECT_EQ(hub.Static().GetPlayerLayer(), 8);
    EXPECT_EQ(hub.Static().GetBlocksLayer(), 13);
    EXPECT_EQ(hub.Static().GetGroundLayer(), 9);
    // The getters return a layer index, the mask holds one bit per layer: layers 9 and 10 give 512
    // + 1024 = 1536.
    EXPECT_EQ(hub.Static().UndergroundMask.Value, (1u << 9) | (1u << 10));
}

TEST_F(StaticDataTables, AnUnknownLayerNameIsAContentError) {
    // The constructor itself must throw, because layer names are resolved before any ManualStart.
    EXPECT_THROW(Hub(TestDocuments({{"static", "", R"({"type": "StaticData", "GroundMask": ["Lava"]})"}})),
                 engine::ContentError);
}

TEST_F(StaticDataTables, BoosterQueriesReadThePlayersTables) {
    Hub hub;
    hub.Data->ManualStart();
    const BoosterData& dynamite = *hub.Static().BoosterByType.At(BoosterType::Dynamite);
    EXPECT_EQ(dynamite.GetAmount(), 0);
    EXPECT_FALSE(dynamite.IsOpen());
    // The reference taken above stays in use, so the new amount must show without another start.
    hub.Player().Boosters.At(BoosterType::Dynamite) = 2;
    hub.Player().OpenBoosters.At(BoosterType::Dynamite) = 1;
    EXPECT_EQ(dynamite.GetAmount(), 2);
    EXPECT_TRUE(dynamite.IsOpen());
}

TEST_F(StaticDataTables, UpgradeQueriesReadThePlayersLevelAndMoney) {
    Hub hub;
    hub.Data->ManualStart();
    UpgradeData& speed = *hub.Static().AllUpgradeDataByUpgradeType.At(UpgradeType::Speed);
    PlayerData& p = hub.Player();

    p.UpgradesLevel.At(UpgradeType::Speed) = 1;
    EXPECT_EQ(speed.GetLevel(), 1);
    EXPECT_DOUBLE_EQ(speed.GetPrice(), 200);
    p.Currency = 199;
    EXPECT_FALSE(speed.CanBuyIt());
    p.Currency = 200;  // exactly the price is enough
    EXPECT_TRUE(speed.CanBuyIt());
    // At the top level the purchase is refused however much money there is.
    p.UpgradesLevel.At(UpgradeType::Speed) = speed.MaxLevel;
    p.Currency = 1e9;
    EXPECT_FALSE(speed.CanBuyIt());

    EXPECT_FALSE(speed.IsOpenedByMission());
    p.MissionIdx = 2;
    EXPECT_TRUE(speed.IsOpenedByMission());

    StatModifier& first = speed.GetStatModifierByLevel(1);
    StatModifier& second = speed.GetStatModifierByLevel(2);
    // Compares addresses: levels 1 and 2 share one modifier object, so a change made through
    // either reference shows in both.
    EXPECT_EQ(&first, &second);
}

// Item kinds are told apart by Id (the level's needed items, the counters, the bot): two kinds with one Id
// stop the start, naming the later file and the field.
TEST(ItemIds, TwoItemKindsWithOneIdAreAContentErrorNamingTheLaterFile) {
    engine::Assets unique;
    unique.LoadDocuments(TestDocuments());
    EXPECT_NO_THROW(ItemData::CheckUniqueIds(unique));

    engine::Assets twice;
    // The paths differ and only the Id repeats, so loading succeeds and CheckUniqueIds has to find
    // the clash.
    twice.LoadDocuments(
        TestDocuments({{"items/skull", "content/items/skull.json",
                        R"({"type": "ItemData", "Id": "bone", "Prefab": "templates/item"})"}}));
    try {
        ItemData::CheckUniqueIds(twice);
        FAIL() << "two items with the Id 'bone' were taken";
    } catch (const engine::ContentError& e) {
        // Matches the whole message, so any rewording of the error must be repeated here.
        EXPECT_EQ(std::string(e.what()),
                  "content/items/skull.json, field 'Id': the item Id 'bone' is also the Id of the item in "
                  "items/bone.json; every item kind needs an Id of its own");
    }
}

}  // namespace
}  // namespace game
