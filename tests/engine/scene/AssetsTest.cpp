/*
 * Checks that JSON content becomes typed assets, templates and live scene objects, and that bad
 * content stops with one message saying where it is wrong. Registration at start-up ties C++
 * fields to their names in JSON. LoadDocuments then parses the texts, Get finds an asset by its
 * id, and Instantiate copies a template into the scene with references pointing into the new copy.
 * The error tests feed one faulty document beside a good basic set and compare the exception text.
 * A shared fixture holds the assets and the scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/scene/Assets.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

// The gap in the values makes a number distinct from a position: content may write "Square" or 5,
// and both have to give the same value.
enum class Shape { Round = 0, Square = 5 };

// A record inside a list, used to show that references are resolved and remapped at that depth as
// well as directly on a component.
struct Slot {
    int Id = 0;
    Ref<Transform> Point;
};

// Registered under the name "TestConfig", which is what content and error messages use in place of
// the class name.
class Config : public Asset {
public:
    float Speed = 0;
    std::vector<int> Levels;
};

// Holds one field for each kind of value the loader has to fill, so a new kind belongs here, in
// the registration and in the shovel document.
class Probe : public SceneComponent {
public:
    int Count = 0;
    float Speed = 0;
    double Money = 0;
    bool Flag = false;
    std::string Label;
    glm::vec3 Offset{0};
    // The first number is w, so this is the identity rotation.
    glm::quat Turn{1, 0, 0, 0};
    Color Tint;
    Shape Kind = Shape::Round;
    std::vector<float> Weights;
    std::vector<Slot> Slots;
    Ref<SceneObject> Target;
    Ref<Probe> Partner;
    AssetRef<Config> Settings;
    AssetRef<Template> Spawn;
};

// The lambda runs while the program starts, before any test loads content. The constant exists so
// that there is something to initialise. A field left out here is unknown to the loader and would
// be reported as an error in content.
const bool kRegistered = [] {
    RegisterEnum<Shape>("Shape", {{"Round", Shape::Round}, {"Square", Shape::Square}});
    RegisterRecord<Slot>("Slot").Field("Id", &Slot::Id).Field("Point", &Slot::Point);
    RegisterAsset<Config>("TestConfig").Field("Speed", &Config::Speed).Field("Levels", &Config::Levels);
    RegisterComponent<Probe>("Probe")
        .Field("Count", &Probe::Count)
        .Field("Speed", &Probe::Speed)
        .Field("Money", &Probe::Money)
        .Field("Flag", &Probe::Flag)
        .Field("Label", &Probe::Label)
        .Field("Offset", &Probe::Offset)
        .Field("Turn", &Probe::Turn)
        .Field("Tint", &Probe::Tint)
        .Field("Kind", &Probe::Kind)
        .Field("Weights", &Probe::Weights)
        .Field("Slots", &Probe::Slots)
        .Field("Target", &Probe::Target)
        .Field("Partner", &Probe::Partner)
        .Field("Settings", &Probe::Settings)
        .Field("Spawn", &Probe::Spawn);
    return true;
}();

// Gives the layer names their numbers: "Player" is 8 and "Ground" is 9. The templates use the
// names, so this document goes into each load that mentions a layer.
const char* kLayers = R"({"type": "LayerSettings", "Layers": {"8": "Player", "9": "Ground"}})";
const char* kConfig = R"({"type": "TestConfig", "Speed": 2.5, "Levels": [1, 2, 3]})";
const char* kCrate = R"({"type": "Template", "root": {"name": "Crate", "layer": "Ground"}})";
// A path after "@" starts below the template's root, so "@View/Tip" is a grandchild and "@" alone
// is the root. The same text can fill an object, a transform or a component reference, depending
// on the field's type. Settings and Spawn name other documents by id.
const char* kShovel = R"({"type": "Template", "root": {
    "name": "Shovel", "layer": "Player", "tag": "Player", "position": [1, 2, 3], "scale": 2,
    "components": [{"type": "Probe", "Count": 7, "Speed": 1.5, "Money": 1e12, "Flag": true, "Label": "hi",
                    "Offset": [0, 1, 0], "Turn": [0, 90, 0], "Tint": "#3AC400", "Kind": "Square",
                    "Weights": [0.5, 1], "Slots": [{"Id": 1, "Point": "@View/Tip"}, {"Id": 2, "Point": "@"}],
                    "Target": "@View", "Partner": "@View/Tip", "Settings": "data/config", "Spawn": "crate"}],
    "children": [{"name": "View", "active": false, "children": [
        {"name": "Tip", "components": [{"type": "Probe", "Kind": 5}]}]}]}})";

class AssetsFixture : public ::testing::Test {
protected:
    // Each document is an id, a file path and its text; the path is empty here because these are
    // not expected to fail. The shovel refers to the crate listed after it, so the loader has to
    // cope with references to later documents.
    void Load(std::vector<Assets::Document> extra = {}) {
        std::vector<Assets::Document> docs = {{"settings/layers", "", kLayers},
                                              {"data/config", "", kConfig},
                                              {"shovel", "", kShovel},
                                              {"crate", "", kCrate}};
        docs.insert(docs.end(), extra.begin(), extra.end());
        assets.LoadDocuments(docs);
    }
    // Declared before the scene so that it is destroyed after it: components in the scene refer to
    // assets owned here.
    Assets assets;
    Scene scene;
};

TEST_F(AssetsFixture, FillsEveryFieldKindFromContent) {
    Load();
    auto& config = assets.Get<Config>("data/config");
    EXPECT_FLOAT_EQ(config.Speed, 2.5f);
    EXPECT_EQ(config.Levels, (std::vector<int>{1, 2, 3}));

    // From here on the checks look at the copy in the scene, so they cover both reading the
    // template and copying it.
    SceneObject& shovel = assets.Get<Template>("shovel").Instantiate(scene);
    EXPECT_EQ(shovel.Layer(), 8);
    EXPECT_EQ(shovel.Tag(), "Player");
    EXPECT_EQ(shovel.GetTransform().LocalScale(), glm::vec3(2));
    auto* p = shovel.GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Count, 7);
    // 1e12 needs 28 significant bits and a float has 24, so passing through a float anywhere on
    // the way would show.
    EXPECT_DOUBLE_EQ(p->Money, 1e12);
    EXPECT_TRUE(p->Flag);
    EXPECT_EQ(p->Label, "hi");
    EXPECT_EQ(p->Kind, Shape::Square);
    // The second pair of digits of #3AC400 is green, 0xC4 or 196, which becomes about 0.769.
    EXPECT_NEAR(p->Tint.g, 0xC4 / 255.0f, 1e-6f);
    EXPECT_EQ(p->Weights.size(), 2u);
    // Compares addresses: components share the loaded asset and do not get their own copy.
    EXPECT_EQ(p->Settings.Get(), &config);
    EXPECT_EQ(p->Spawn->Root().Name(), "Crate");
    EXPECT_FALSE(scene.Find("Shovel/View")->ActiveSelf());
    // The nested probe wrote its kind as the number 5, where the outer one used the name.
    EXPECT_EQ(scene.Find("Shovel/View/Tip")->GetComponent<Probe>()->Kind, Shape::Square);
}

TEST_F(AssetsFixture, InstantiateRemapsReferencesToTheCopy) {
    Load();
    const Template& t = assets.Get<Template>("shovel");
    SceneObject& a = t.Instantiate(scene);
    // Two copies of one template, so a reference left pointing at the template or at the first
    // copy is caught in the second.
    SceneObject& b = t.Instantiate(scene);
    auto* pa = a.GetComponent<Probe>();
    auto* pb = b.GetComponent<Probe>();
    EXPECT_EQ(pa->Target.Get(), &a.GetTransform().Find("View")->GetObject());
    EXPECT_EQ(pb->Target.Get(), &b.GetTransform().Find("View")->GetObject());
    EXPECT_EQ(&pb->Partner->GetObject(), &b.GetTransform().Find("View/Tip")->GetObject());
    // Covers the list of records: element 0 points at a descendant and element 1 at the root's own
    // transform.
    EXPECT_EQ(&pb->Slots[0].Point->GetObject(), &b.GetTransform().Find("View/Tip")->GetObject());
    EXPECT_EQ(pb->Slots[1].Point.Get(), &b.GetTransform());
    // Copies of copies remap too.
    SceneObject& c = scene.Instantiate(b);
    EXPECT_EQ(c.GetComponent<Probe>()->Target.Get(), &c.GetTransform().Find("View")->GetObject());
}

// One faulty document and the whole message it must give. Name also becomes the test's name, so it
// may hold only letters and digits.
struct BadContent {
    const char* Name;
    const char* Document;
    const char* Expected;
};

class ContentErrors : public AssetsFixture, public ::testing::WithParamInterface<BadContent> {};

TEST_P(ContentErrors, FailWithOneMessageNamingFileObjectAndField) {
    const BadContent& bad = GetParam();
    try {
        // The id "bad" and the path differ on purpose: messages name the path, while templates
        // refer to the id. The self-nesting case depends on that id.
        Load({{"bad", "content/bad.json", bad.Document}});
        FAIL() << "no error";
    } catch (const ContentError& e) {
        // The whole text is compared, so changing any wording in the loader means changing the
        // table too.
        EXPECT_EQ(std::string(e.what()), bad.Expected);
    }
}

// Messages come in two forms: "file: object 'A/B', component, field: problem" inside a template or
// scene, and "file, field: problem" where there is no object. List positions count from 0, so a
// fault in the second slot is Slots[1]. Lines and columns count from 1, and the column is the
// number's first character: in the second line of the two-line case, the minus sign of -1e999 is
// the 19th character.
INSTANTIATE_TEST_SUITE_P(
    Table, ContentErrors,
    ::testing::Values(
        BadContent{
            "UnknownComponent",
            R"({"type": "Template", "root": {"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}})",
            "content/bad.json: object 'A/B', component 'Nope': unknown component type"},
        BadContent{
            "UnknownField",
            R"({"type": "Template", "root": {"name": "A", "components": [{"type": "Probe", "Cuont": 1}]}})",
            "content/bad.json: object 'A', component 'Probe', field 'Cuont': unknown field of Probe"},
        BadContent{
            "WrongType",
            R"({"type": "Template", "root": {"name": "A", "components": [{"type": "Probe", "Count": "many"}]}})",
            "content/bad.json: object 'A', component 'Probe', field 'Count': expected an integer, got "
            "\"many\""},
        BadContent{
            "WrongTypeInList",
            R"({"type": "Template", "root": {"name": "A", "components": [{"type": "Probe", "Slots": [{"Id": 1}, {"Id": true}]}]}})",
            "content/bad.json: object 'A', component 'Probe', field 'Slots[1].Id': expected an integer, got "
            "true"},
        BadContent{
            "MissingReference",
            R"({"type": "Template", "root": {"name": "A", "components": [{"type": "Probe", "Target": "@Missing"}]}})",
            "content/bad.json: object 'A', component 'Probe', field 'Target': missing reference '@Missing'"},
        BadContent{
            "MissingAsset",
            R"({"type": "Template", "root": {"name": "A", "components": [{"type": "Probe", "Settings": "data/none"}]}})",
            "content/bad.json: object 'A', component 'Probe', field 'Settings': unknown asset 'data/none'"},
        BadContent{
            "AssetOfWrongType",
            R"({"type": "Template", "root": {"name": "A", "components": [{"type": "Probe", "Settings": "crate"}]}})",
            "content/bad.json: object 'A', component 'Probe', field 'Settings': asset 'crate' is not a "
            "TestConfig"},
        BadContent{
            "UnknownEnumName",
            R"({"type": "Template", "root": {"name": "A", "components": [{"type": "Probe", "Kind": "Oval"}]}})",
            "content/bad.json: object 'A', component 'Probe', field 'Kind': unknown Shape 'Oval'"},
        BadContent{"UnknownLayer", R"({"type": "Template", "root": {"name": "A", "layer": "Sky"}})",
                   "content/bad.json: object 'A', field 'layer': unknown layer 'Sky'"},
        BadContent{"UnknownDocumentType", R"({"type": "Potato"})",
                   "content/bad.json, field 'type': unknown document type 'Potato'"},
        BadContent{"ConfigWrongType", R"({"type": "TestConfig", "Levels": [1, "two"]})",
                   "content/bad.json, field 'Levels[1]': expected an integer, got \"two\""},
        BadContent{"SelfNesting",
                   R"({"type": "Template", "root": {"name": "A", "children": [{"template": "bad"}]}})",
                   "content/bad.json: template 'bad' contains itself"},
        // A number no double holds stops the parse itself; the error still says where it is.
        BadContent{"NumberPastDoubleInAConfiguration", R"({"type": "TestConfig", "Speed": 1e400})",
                   "content/bad.json, field 'Speed': the number 1e400 is past the range of a double (line 1, "
                   "column 33)"},
        BadContent{
            "NumberPastDoubleInAList", "{\"type\": \"TestConfig\",\n \"Levels\": [1, 2, -1e999]}",
            "content/bad.json, field 'Levels[2]': the number -1e999 is past the range of a double (line "
            "2, column 19)"},
        BadContent{
            "NumberPastDoubleInAComponent",
            R"({"type": "Template", "root": {"name": "A", "children": [{"name": "B"}, {"name": "C", "components": [{"type": "Probe", "Slots": [{"Id": 1e400}]}]}]}})",
            "content/bad.json: object 'A/C', component 'Probe', field 'Slots[0].Id': the number 1e400 is "
            "past the "
            "range of a double (line 1, column 136)"},
        BadContent{
            "NumberPastDoubleInAnObject",
            R"({"type": "Template", "root": {"name": "A", "position": [0, 1e400, 0]}})",
            "content/bad.json: object 'A', field 'position[1]': the number 1e400 is past the range of a "
            "double (line 1, column 60)"},
        BadContent{
            "NumberPastDoubleInASceneRoot",
            R"({"type": "Scene", "objects": [{"name": "A"}, {"name": "B", "scale": 1e400}]})",
            "content/bad.json: object 'B', field 'scale': the number 1e400 is past the range of a double "
            "(line 1, column 69)"}),
    [](const ::testing::TestParamInfo<BadContent>& info) { return info.param.Name; });

TEST_F(AssetsFixture, MalformedJsonNamesTheFileAndPosition) {
    try {
        Load({{"bad", "content/bad.json", R"({"type": "TestConfig", "Speed": )"}});
        FAIL();
    } catch (const ContentError& e) {
        std::string what = e.what();
        // The text stops where the value of Speed should begin, so that field is the one named.
        // The parser's own words follow the colon and are left unchecked except for the line.
        EXPECT_TRUE(what.starts_with("content/bad.json, field 'Speed': malformed JSON:")) << what;
        EXPECT_NE(what.find("line 1"), std::string::npos) << what;
    }
}

// A template whose root holds `depth` objects, each the only child of the one before.
std::string NestedTemplate(int depth) {
    std::string text = R"({"type": "Template", "root": {"name": "A")";
    // Starts at 1 because the root is already written. A depth of 3 opens two child lists, the
    // second loop closes both with "}]", and the last "}}" closes the root and the document.
    for (int i = 1; i < depth; ++i) {
        text += R"(, "children": [{"name": "B")";
    }
    for (int i = 1; i < depth; ++i) {
        text += "}]";
    }
    return text + "}}";
}

TEST_F(AssetsFixture, DeepNestingGivesOneErrorNamingFileObjectAndField) {
    struct Case {
        std::string Name;
        std::string Document;
        std::string Starts;
        std::string Ends;
    };
    // 300 brackets exceed the limit of 256 wherever the list begins. They are balanced, so depth
    // is the only thing wrong with the text.
    const std::string deepList = std::string(300, '[') + std::string(300, ']');
    // The path in a message is as long as the nesting, so each case checks just how it begins and
    // ends. The last case puts the depth under a member the type does not have: the depth is
    // reported, not the unknown name.
    const std::vector<Case> cases = {
        {"objects 100k deep", NestedTemplate(100000), "content/deep.json: object 'A/B/B/",
         "/B', field 'children': nested deeper than 256 levels"},
        {"a component's field",
         R"({"type": "Template", "root": {"name": "A", "components": [{"type": "Probe", "Weights": )" +
             deepList + "}]}}",
         "content/deep.json: object 'A', component 'Probe', field 'Weights[0][0][0]",
         "[0]': nested deeper than 256 levels"},
        {"a configuration asset", R"({"type": "TestConfig", "Levels": )" + deepList + "}",
         "content/deep.json, field 'Levels[0][0]", "[0]': nested deeper than 256 levels"},
        {"an unknown member", R"({"type": "TestConfig", "Extra": {"a": )" + deepList + "}}",
         "content/deep.json, field 'Extra.a[0]", "[0]': nested deeper than 256 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            // A new loader per case, so nothing from a failed load affects the next one.
            Assets fresh;
            fresh.LoadDocuments(
                {{"settings/layers", "", kLayers}, {"deep", "content/deep.json", c.Document}});
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            const std::string what = e.what();
            EXPECT_TRUE(what.starts_with(c.Starts)) << what.substr(0, 200);
            // Prints the last 200 characters. Taking the smaller of 200 and the length keeps the
            // unsigned subtraction from wrapping on a short message.
            EXPECT_TRUE(what.ends_with(c.Ends))
                << what.substr(what.size() - std::min<size_t>(200, what.size()));
        }
    }
}

TEST_F(AssetsFixture, TemplatesNestedAsDeepAsTheLimitAllowsLoad) {
    // 128 objects take 255 levels: the document, then each object and its list of children.
    Load({{"deep", "content/deep.json", NestedTemplate(128)}});
    const SceneObject& root = assets.Get<Template>("deep").Instantiate(scene);
    const Transform* t = &root.GetTransform();
    // Counts the root first. Each object has at most one child, so following child 0 visits all of
    // them.
    int depth = 1;
    while (t->ChildCount() > 0) {
        t = &t->Child(0);
        ++depth;
    }
    EXPECT_EQ(depth, 128);
}

// A syntax error inside a template names the object and the member it was reading.
TEST_F(AssetsFixture, MalformedTemplateNamesTheObjectAndField) {
    try {
        Load({{"bad", "content/bad.json", R"({"type": "Template", "root": {"name": "A",
            "children": [{"name": "B", "layer": "Ground" "tag": "Player"}]}})"}});
        FAIL();
    } catch (const ContentError& e) {
        std::string what = e.what();
        EXPECT_TRUE(what.starts_with("content/bad.json: object 'A/B', field 'layer': malformed JSON:"))
            << what;
        EXPECT_NE(what.find("line 2"), std::string::npos) << what;
    }
}

TEST(AssetsFolder, AFolderWithoutDocumentsIsAContentErrorNamingIt) {
    const std::filesystem::path folder = testing_support::ProcessTempFolder() / "empty-content";
    std::filesystem::create_directories(folder / "data");
    // The folder is not empty: it has a subfolder and a file that is no document, so the loader
    // must search and still find nothing. The temporary stream closes at the end of the statement,
    // so the file is complete before loading starts.
    std::ofstream(folder / "data" / "notes.txt") << "not a content document";
    Assets assets;
    try {
        assets.LoadFolder(folder.string());
        FAIL() << "an empty content folder was taken";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("'" + folder.string() + "'"), std::string::npos) << e.what();
    }
    // The failed load must leave no assets behind.
    EXPECT_EQ(assets.Count(), 0u);
}

TEST_F(AssetsFixture, NestedTemplateIsCopiedIntoTheHierarchy) {
    // The first entry replaces the name and the position of the nested crate, while the second
    // lists nothing and keeps what the crate document says, including its layer.
    Load({{"stack", "", R"({"type": "Template", "root": {"name": "Stack", "children": [
            {"template": "crate", "name": "Bottom", "position": [0, 1, 0]}, {"template": "crate"}]}})"}});
    SceneObject& s = assets.Get<Template>("stack").Instantiate(scene);
    ASSERT_EQ(s.GetTransform().ChildCount(), 2u);
    EXPECT_EQ(s.GetTransform().Child(0).GetObject().Name(), "Bottom");
    EXPECT_EQ(s.GetTransform().Child(0).LocalPosition(), glm::vec3(0, 1, 0));
    EXPECT_EQ(s.GetTransform().Child(1).GetObject().Name(), "Crate");
    EXPECT_EQ(s.GetTransform().Child(1).GetObject().Layer(), 9);
}

TEST_F(AssetsFixture, ComponentsListedOnANestedTemplateOverrideItsOwn) {
    // Left changes two fields of the shovel's probe, and the last child gives a crate a probe it
    // never had. "@Right" names an object outside the shovel that comes later in the document, so
    // it can be resolved only from the outer root once the whole hierarchy exists.
    Load({{"rack", "", R"({"type": "Template", "root": {"name": "Rack", "children": [
            {"template": "shovel", "name": "Left", "components": [{"type": "Probe", "Count": 3, "Target": "@Right"}]},
            {"name": "Right", "components": [{"type": "Probe", "Count": 4}]},
            {"template": "crate", "components": [{"type": "Probe", "Count": 5}]}]}})"}});
    SceneObject& rack = assets.Get<Template>("rack").Instantiate(scene);
    SceneObject& left = rack.GetTransform().Child(0).GetObject();
    // The count covers this object alone: the probe on View/Tip below it is not included.
    ASSERT_EQ(left.GetComponents<Probe>().size(), 1u) << "overridden, not added";
    auto* probe = left.GetComponent<Probe>();
    EXPECT_EQ(probe->Count, 3);
    EXPECT_EQ(probe->Target.Get(), &rack.GetTransform().Child(1).GetObject())
        << "resolved from the outer root";
    EXPECT_FLOAT_EQ(probe->Speed, 1.5f) << "fields not listed keep the nested template's values";
    // Partner was not listed, so it still means the shovel's own tip, now the one inside this
    // copy.
    EXPECT_EQ(probe->Partner.Get(), left.GetTransform().Find("View/Tip")->GetObject().GetComponent<Probe>());
    // A type the nested template does not have is added.
    EXPECT_EQ(rack.GetTransform().Child(2).GetObject().GetComponent<Probe>()->Count, 5);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(AssetsFixture, SceneDocumentResolvesReferencesAcrossRootsAndRemapsThem) {
    // A scene document has several roots, so the first part of a path names a root: "@Player/Hand"
    // starts at Player, whereas a template's path starts below its single root. Hub refers to a
    // root listed after it.
    Load({{"scenes/test", "", R"({"type": "Scene", "objects": [
            {"name": "Hub", "components": [{"type": "Probe", "Target": "@Player/Hand"}]},
            {"name": "Player", "children": [{"name": "Hand"}]}]})"}});
    // Copies all roots in one step and returns them in document order. Copying them one by one
    // would not let a reference from Hub find the new Player.
    auto roots = assets.Get<Template>("scenes/test").InstantiateAll(scene);
    ASSERT_EQ(roots.size(), 2u);
    auto* probe = roots[0]->GetComponent<Probe>();
    EXPECT_EQ(probe->Target.Get(), &roots[1]->GetTransform().Find("Hand")->GetObject());
    // The reference must lead to the object living in the scene, not to the one inside the
    // template.
    EXPECT_EQ(scene.Find("Player/Hand"), probe->Target.Get());
}

}  // namespace
}  // namespace engine
