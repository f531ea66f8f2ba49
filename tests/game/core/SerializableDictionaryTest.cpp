/*
 * Exercises an insertion-ordered table that JSON holds as two parallel lists, keyData and
 * valueData. The table is reached by three routes: its codec alone, its hooks that move entries
 * between lists and table, and whole content documents loaded into an asset database. The small
 * types below are registered once at start-up, because fields, component types and enum names are
 * looked up through that registration. Read turns a JSON text into a fresh table, and Entries
 * flattens a table so that order is compared along with content.
 */
#include <gtest/gtest.h>

#include "engine/scene/Assets.h"
#include "game/core/SerializableDictionary.h"

namespace game {
namespace {

// Plum is 5 rather than 2, so a key's number can't be mistaken for its position among the
// registered names.
enum class Fruit : int { Apple = 0, Pear = 1, Plum = 5 };

using Basket = SerializableDictionary<Fruit, int>;

// Puts an enum-keyed and a string-keyed table in one record, so a round trip covers both kinds of
// key.
struct Crate {
    Basket Counts;
    SerializableDictionary<std::string, bool> Flags;
};

class CrateAsset : public engine::Asset {
public:
    Basket Counts;
};

// A component whose table points at objects of its own template (as the UI's screens-by-step table does).
class Shelf : public engine::SceneComponent {
public:
    SerializableDictionary<Fruit, engine::Ref<engine::SceneObject>> Spots;
};

// A component that tables refer to by type (as the UI's hint screens are referred to by step).
class Sign : public engine::SceneComponent {};

// A table of component references.
class SignBoard : public engine::SceneComponent {
public:
    SerializableDictionary<Fruit, engine::Ref<Sign>> Signs;
};

// A namespace-scope constant is initialised before the tests run, which is what gets the
// registrations done in time. The returned true has no use beyond giving the constant a value. The
// strings are the names that the JSON below uses in its "type" entries and keys.
const bool kRegistered = [] {
    engine::RegisterEnum<Fruit>("TestFruit",
                                {{"Apple", Fruit::Apple}, {"Pear", Fruit::Pear}, {"Plum", Fruit::Plum}});
    engine::RegisterRecord<Crate>("TestCrate").Field("Counts", &Crate::Counts).Field("Flags", &Crate::Flags);
    engine::RegisterAsset<CrateAsset>("TestCrateAsset").Field("Counts", &CrateAsset::Counts);
    engine::RegisterComponent<Shelf>("TestShelf").Field("Spots", &Shelf::Spots);
    engine::RegisterComponent<Sign>("TestSign");
    engine::RegisterComponent<SignBoard>("TestSignBoard").Field("Signs", &SignBoard::Signs);
    return true;
}();

Basket Read(const char* json) {
    Basket out;
    engine::ReadContext ctx;
    // No enclosing record supplies a path here, so the field name is set by hand.
    // BadContentNamesTheField looks for it in the error text.
    ctx.FieldPath = "Counts";
    engine::Codec<Basket>::Read(engine::Json::parse(json), out, ctx);
    return out;
}

// Copies the entries into a vector, whose comparison depends on order, so a table with the right
// pairs in the wrong order fails.
std::vector<std::pair<Fruit, int>> Entries(const Basket& basket) {
    return {basket.begin(), basket.end()};
}

TEST(SerializableDictionary, WritesBothListsInEntryOrder) {
    Basket basket;
    basket.Set(Fruit::Plum, 3);
    basket.Set(Fruit::Apple, 1);
    basket.Set(Fruit::Plum, 4);  // an update keeps the entry's place
    // Keys are written as numbers, not names. Plum was set first and Apple second, so the lists
    // read 5 then 0, and Plum's value is the later 4.
    EXPECT_EQ(engine::Codec<Basket>::Write(basket).dump(), R"({"keyData":[5,0],"valueData":[4,1]})");
    EXPECT_EQ(engine::Codec<Basket>::Write(Basket{}).dump(), R"({"keyData":[],"valueData":[]})");
}

TEST(SerializableDictionary, RoundTripKeepsEntriesAndOrder) {
    Crate crate;
    crate.Counts = {{Fruit::Pear, 2}, {Fruit::Apple, 0}, {Fruit::Plum, 9}};
    crate.Flags = {{"b", true}, {"a", false}};
    engine::Json written = engine::Codec<Crate>::Write(crate);

    Crate back;
    engine::ReadContext ctx;
    engine::Codec<Crate>::Read(written, back, ctx);
    EXPECT_EQ(back.Counts, crate.Counts);
    EXPECT_EQ(back.Flags, crate.Flags);
    // Pear (1) was entered before Apple (0), so a table that sorted its keys would fail here.
    EXPECT_EQ(back.Counts.begin()->first, Fruit::Pear);
}

struct PairingCase {
    const char* Name;
    const char* Json;
    std::vector<std::pair<Fruit, int>> Expected;
};

class SerializableDictionaryPairing : public ::testing::TestWithParam<PairingCase> {};

TEST_P(SerializableDictionaryPairing, PairsByPosition) {
    EXPECT_EQ(Entries(Read(GetParam().Json)), GetParam().Expected);
}

// The rule behind the cases is that value i belongs to key i and whatever has no partner is
// dropped. For the repeated key, keys 1, 0, 1 with values 1, 2, 3 first give Pear 1 and Apple 2.
// The last pair then changes Pear to 3 without moving it from the front.
INSTANTIATE_TEST_SUITE_P(
    Cases, SerializableDictionaryPairing,
    ::testing::Values(
        PairingCase{"SameLength",
                    R"({"keyData": [1, 0], "valueData": [10, 20]})",
                    {{Fruit::Pear, 10}, {Fruit::Apple, 20}}},
        PairingCase{"MoreKeys",
                    R"({"keyData": [0, 1, 5], "valueData": [7, 8]})",
                    {{Fruit::Apple, 7}, {Fruit::Pear, 8}}},
        PairingCase{"MoreValues", R"({"keyData": [5], "valueData": [1, 2, 3]})", {{Fruit::Plum, 1}}},
        PairingCase{"RepeatedKeyKeepsTheLaterValue",
                    R"({"keyData": [1, 0, 1], "valueData": [1, 2, 3]})",
                    {{Fruit::Pear, 3}, {Fruit::Apple, 2}}},
        PairingCase{"Empty", R"({"keyData": [], "valueData": []})", {}},
        PairingCase{"MissingLists", R"({})", {}},
        PairingCase{"KeysByName",
                    R"({"keyData": ["Plum", "Apple"], "valueData": [1, 2]})",
                    {{Fruit::Plum, 1}, {Fruit::Apple, 2}}},
        // Counters may be kept for numbers that have no name (yet).
        PairingCase{
            "UnnamedEnumNumber", R"({"keyData": [42], "valueData": [1]})", {{static_cast<Fruit>(42), 1}}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(SerializableDictionary, ReadingReplacesTheWholeTable) {
    // The table starts with two keys that the JSON does not mention, so a read that merged instead
    // of replacing would leave them behind.
    Basket basket = {{Fruit::Apple, 1}, {Fruit::Plum, 2}};
    engine::ReadContext ctx;
    engine::Codec<Basket>::Read(engine::Json::parse(R"({"keyData": [1], "valueData": [5]})"), basket, ctx);
    EXPECT_EQ(Entries(basket), (std::vector<std::pair<Fruit, int>>{{Fruit::Pear, 5}}));
}

TEST(SerializableDictionary, BadContentNamesTheField) {
    // A key past the range of the key type is refused rather than cut down to another key (2^32 is not 0).
    for (const char* json :
         {R"([1, 2])", R"({"keyData": [0], "values": [1]})", R"({"keyData": ["Cherry"]})",
          R"({"keyData": [0], "valueData": ["x"]})", R"({"keyData": [4294967296], "valueData": [1]})",
          R"({"keyData": [0, -4294967295], "valueData": [1, 2]})"}) {
        try {
            // Each text breaks one rule: a list instead of an object, an unknown list name, an
            // unknown enum name, a value of the wrong type, and keys outside 32 bits. The last one
            // has a good key first. Cut to 32 bits, -4294967295 would become 1 and pass as Pear.
            Read(json);
            // Records the failure without leaving the loop, so the remaining texts are still
            // tried.
            ADD_FAILURE() << json;
        } catch (const engine::ContentError& e) {
            // The quote after Counts is left open on purpose, so a longer path that goes on into
            // one of the lists matches too.
            EXPECT_NE(std::string(e.what()).find("field 'Counts"), std::string::npos) << e.what();
        }
    }
}

TEST(SerializableDictionary, LoadsFromContentDocuments) {
    engine::Assets db;
    // One key list mixes a name with a number; "Pear" and 5 must both be accepted.
    db.LoadDocuments({{"crate", "", R"({"type": "TestCrateAsset",
                                         "Counts": {"keyData": ["Pear", 5], "valueData": [3, 4]}})"}});
    EXPECT_EQ(Entries(db.Get<CrateAsset>("crate").Counts),
              (std::vector<std::pair<Fruit, int>>{{Fruit::Pear, 3}, {Fruit::Plum, 4}}));
}

TEST(SerializableDictionary, ObjectReferencesInATemplateResolveIntoTheTable) {
    engine::Assets db;
    db.LoadDocuments({{"shelf", "", R"({"type": "Template", "root": {"name": "Shelf",
        "components": [{"type": "TestShelf", "Spots": {"keyData": ["Pear", "Apple"], "valueData": ["@Left", null]}}],
        "children": [{"name": "Left"}]}})"}});
    engine::Scene scene;
    // "@Left" names a child of the template, so it can only point at a real object once a copy has
    // been made in a scene.
    engine::SceneObject& root = db.Get<engine::Template>("shelf").Instantiate(scene);
    const auto& spots = root.GetComponent<Shelf>()->Spots;
    ASSERT_EQ(spots.Count(), 2u);
    const auto* pear = spots.Find(Fruit::Pear);
    ASSERT_NE(pear, nullptr);
    EXPECT_EQ(pear->Get(), scene.Find("Shelf/Left"));
    // A null value still makes an entry, as the count of 2 shows. The entry is found, but its
    // reference is empty.
    EXPECT_FALSE(*spots.Find(Fruit::Apple));
}

// The table as the game's UI has it: references to components on copies of other templates, two levels of
// templates down, in a template that a scene document copies in turn. Every entry points into the scene's
// copy.
TEST(SerializableDictionary, ComponentReferencesIntoNestedTemplatesResolveInEveryCopy) {
    engine::Assets db;
    // Yard copies board. Inside board, Left copies post, whose Top copies sign, while Right copies
    // sign directly. "@Left/Top" therefore crosses two template levels and "@Right" one.
    db.LoadDocuments({
        {"sign", "",
         R"({"type": "Template", "root": {"name": "Sign", "components": [{"type": "TestSign"}]}})"},
        {"post", "",
         R"({"type": "Template", "root": {"name": "Post", "children": [{"name": "Top", "template": "sign"}]}})"},
        {"board", "", R"({"type": "Template", "root": {"name": "Board",
            "components": [{"type": "TestSignBoard",
                            "Signs": {"keyData": ["Plum", "Pear"], "valueData": ["@Left/Top", "@Right"]}}],
            "children": [{"name": "Left", "template": "post"}, {"name": "Right", "template": "sign"}]}})"},
        {"scene", "", R"({"type": "Scene", "objects": [{"name": "Yard", "template": "board"}]})"},
    });
    engine::Scene scene;
    db.Get<engine::Template>("scene").InstantiateAll(scene);
    const auto& signs = scene.Find("Yard")->GetComponent<SignBoard>()->Signs;
    ASSERT_EQ(signs.Count(), 2u);
    EXPECT_EQ(signs.begin()->first, Fruit::Plum) << "the authored order";
    const auto* plum = signs.Find(Fruit::Plum);
    const auto* pear = signs.Find(Fruit::Pear);
    // Two checks in one: the key was found, and the reference stored under it is set.
    ASSERT_TRUE(plum && *plum);
    ASSERT_TRUE(pear && *pear);
    // The table holds Sign components, so the owning object is what gets compared with the object
    // found by path.
    EXPECT_EQ(&(*plum)->GetObject(), scene.Find("Yard/Left/Top"));
    EXPECT_EQ(&(*pear)->GetObject(), scene.Find("Yard/Right"));
}

TEST(SerializableDictionary, SerializationHooksMoveBetweenListsAndTable) {
    Basket basket = {{Fruit::Plum, 1}, {Fruit::Pear, 2}};
    basket.OnBeforeSerialize();
    EXPECT_EQ(basket.keyData, (std::vector<Fruit>{Fruit::Plum, Fruit::Pear}));
    EXPECT_EQ(basket.valueData, (std::vector<int>{1, 2}));

    // Three keys meet two values, so Pear has no partner and is dropped. Apple appears twice and
    // the later value, 2, wins.
    basket.keyData = {Fruit::Apple, Fruit::Apple, Fruit::Pear};
    basket.valueData = {1, 2};
    basket.OnAfterDeserialize();
    EXPECT_EQ(Entries(basket), (std::vector<std::pair<Fruit, int>>{{Fruit::Apple, 2}}));
}

TEST(SerializableDictionary, DictionaryOperations) {
    Basket basket;
    basket.Add(Fruit::Apple, 1);
    basket.Add(Fruit::Pear, 2);
    basket.Add(Fruit::Plum, 3);
    // Add refuses a key that is present, where Set would update it. The check that follows shows
    // the refused call left the old value 2 alone.
    EXPECT_THROW(basket.Add(Fruit::Pear, 9), DuplicateKeyError);
    EXPECT_EQ(basket.At(Fruit::Pear), 2);

    int value = 0;
    EXPECT_TRUE(basket.TryGetValue(Fruit::Plum, value));
    EXPECT_EQ(value, 3);

    EXPECT_TRUE(basket.Remove(Fruit::Pear));
    EXPECT_FALSE(basket.Remove(Fruit::Pear));
    EXPECT_FALSE(basket.ContainsKey(Fruit::Pear));
    EXPECT_FALSE(basket.TryGetValue(Fruit::Pear, value));
    EXPECT_THROW(basket.At(Fruit::Pear), KeyNotFoundError);
    // Entries after the removed one keep their order and stay reachable.
    EXPECT_EQ(basket.At(Fruit::Plum), 3);
    EXPECT_EQ(Entries(basket), (std::vector<std::pair<Fruit, int>>{{Fruit::Apple, 1}, {Fruit::Plum, 3}}));

    // The index operator creates a missing entry with 0, so adding 4 gives 4. Pear was removed
    // earlier and now comes back at the end, not in its former place.
    basket[Fruit::Pear] += 4;
    EXPECT_EQ(Entries(basket).back(), (std::pair{Fruit::Pear, 4}));
    basket.Clear();
    EXPECT_TRUE(basket.Empty());
}

TEST(SerializableDictionary, DuplicateKeyMessageNamesTheKey) {
    Basket basket = {{Fruit::Plum, 1}};
    try {
        basket.Add(Fruit::Plum, 2);
        FAIL();
    } catch (const DuplicateKeyError& e) {
        // The message is expected to give the registered name, not the number 5.
        EXPECT_NE(std::string(e.what()).find("Plum"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace game
