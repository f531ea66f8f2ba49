// The component references of the providers as content authors them: each binds the component of its own
// kind on the named object, whatever else sits there, and an object without one is refused at load.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/WorldLabel.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Scene.h"
#include "engine/terrain/Terrain.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/MonoProviders.h"
#include "game/digging/SensorDetector.h"
#include "game/ui/framework/ActionButton.h"

namespace game {
namespace {

// Every referenced object carries several components, the referenced kind never first.
const char* kParts = R"([
    {"name": "Body", "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer"}, {"type": "Outline"},
                                    {"type": "ParticleSystem"}]},
    {"name": "Ground", "components": [{"type": "MeshRenderer"}, {"type": "BoxCollider"}, {"type": "Terrain"},
                                      {"type": "SensorDetector"}]},
    {"name": "Panel", "components": [{"type": "Image"}, {"type": "Label"}, {"type": "Canvas"},
                                     {"type": "RectTransform"}, {"type": "WorldLabel"}],
     "children": [{"name": "Button", "components": [{"type": "Image"}, {"type": "ActionButton"}]}]}])";

// A template "Thing" with the given providers (a JSON array of components) over the parts above.
std::string ThingTemplate(const std::string& providers) {
    // The providers text is pasted in unchanged, so it must be a complete JSON array with its
    // brackets. Passing "[]" gives a Thing without components that still has its children. The
    // parts become children of Thing, which is why a reference such as "@Panel/Button" is a path
    // that starts below Thing.
    return R"({"type": "Template", "root": {"name": "Thing", "components": )" + providers +
           R"(, "children": )" + kParts + "}}";
}

// Loads content from strings instead of files, so a test states just the providers it is about and
// gets the same surrounding objects as the others.
class ProviderReferences : public ::testing::Test {
protected:
    void Load(const std::string& providers) {
        // Each entry is an asset name, a file path and the document text. The path
        // "content/thing.json" is what the expected error messages begin with. The mesh is there
        // for the ViewMesh field, which names an asset and not an object.
        assets.LoadDocuments({{"meshes/view", "", R"({"type": "Mesh", "Primitive": "Cube"})"},
                              {"thing", "content/thing.json", ThingTemplate(providers)}});
    }
    // The path is relative to thing, with slashes between levels, and must name an existing
    // descendant because the result of Find is used straight away.
    engine::SceneObject& Part(engine::SceneObject& thing, const char* path) {
        return thing.GetTransform().Find(path)->GetObject();
    }

    // Members are destroyed in reverse order, so the scene and the objects instantiated in it go
    // before the assets they may point to, such as the view mesh.
    engine::Assets assets;
    engine::Scene scene;
};

// Compares addresses, not names or values: a reference passes if it leads to the very component
// that GetComponent finds on the instantiated part. Loading and instantiating also have to succeed
// with all these providers on one object.
TEST_F(ProviderReferences, EachBindsTheComponentOfItsKindOnTheObject) {
    // The same "@Body" stands for an Outline, a collider, a particle system or a mesh renderer,
    // depending on the field that holds it. The text gives only the object; the field decides the
    // kind.
    Load(R"([
        {"type": "ItemMonoProvider", "Value": {"Outline": "@Body"}},
        {"type": "CharacterMonoProvider", "Value": {"Collider": "@Body", "OutlineEffect": "@Body"}},
        {"type": "LevelMonoProvider", "Value": {"Ground": "@Ground", "Terrain": "@Ground"}},
        {"type": "ShovelMonoProvider", "Value": {"SensorDetector": "@Ground"}},
        {"type": "TutorialMonoProvider", "Value": {"UiElementCanvas": "@Panel", "Button": "@Panel/Button"}},
        {"type": "DropItemUiMonoProvider", "Value": {"RectTransform": "@Panel", "Image": "@Panel"}},
        {"type": "StateCanvasMonoProvider", "Value": {"HpText": "@Panel"}},
        {"type": "WorldTextMonoProvider", "Value": {"Value": "@Panel"}},
        {"type": "ParticleSystemsMonoProvider",
         "Value": {"ParticleSystems": [{"Name": "dust", "ParticleSystem": "@Body"}]}},
        {"type": "FieldOfViewMonoProvider", "Value": {"ViewMeshFilter": "@Body", "ViewMesh": "meshes/view"}}])");
    // The parts are looked up under this instance, so the comparisons also show that the
    // references lead to the instance's own children.
    engine::SceneObject& thing = assets.Get<engine::Template>("thing").Instantiate(scene);
    engine::SceneObject& body = Part(thing, "Body");
    engine::SceneObject& ground = Part(thing, "Ground");
    engine::SceneObject& panel = Part(thing, "Panel");

    // Outline comes third on Body, after BoxCollider and MeshRenderer, so binding whatever
    // component comes first would fail here.
    EXPECT_EQ(thing.GetComponent<ItemMonoProvider>()->Value.Outline.Get(),
              body.GetComponent<engine::Outline>());
    const CharacterProvider& character = thing.GetComponent<CharacterMonoProvider>()->Value;
    EXPECT_EQ(character.Collider.Get(), body.GetComponent<engine::BoxCollider>());
    EXPECT_EQ(character.OutlineEffect.Get(), body.GetComponent<engine::Outline>());

    const LevelProvider& level = thing.GetComponent<LevelMonoProvider>()->Value;
    EXPECT_EQ(level.Ground.Get(), ground.GetComponent<engine::MeshRenderer>());
    // Both fields of this provider name Ground yet must yield two different components of it.
    EXPECT_EQ(level.Terrain.Get(), ground.GetComponent<engine::terrain::Terrain>());
    EXPECT_EQ(thing.GetComponent<ShovelMonoProvider>()->Value.SensorDetector.Get(),
              ground.GetComponent<SensorDetector>());

    const TutorialProvider& tutorial = thing.GetComponent<TutorialMonoProvider>()->Value;
    EXPECT_EQ(tutorial.UiElementCanvas.Get(), panel.GetComponent<engine::ui::Canvas>());
    // The button sits one level deeper and needs the full path. The refusal table has the
    // counterpart: "@Panel" alone is an error for this field, so children are not searched.
    EXPECT_EQ(tutorial.Button.Get(), Part(thing, "Panel/Button").GetComponent<ActionButton>());
    const DropItemUiProvider& drop = thing.GetComponent<DropItemUiMonoProvider>()->Value;
    EXPECT_EQ(drop.RectTransform.Get(), panel.GetComponent<engine::ui::RectTransform>());
    EXPECT_EQ(drop.Image.Get(), panel.GetComponent<engine::ui::Image>());
    EXPECT_EQ(thing.GetComponent<StateCanvasMonoProvider>()->Value.HpText.Get(),
              panel.GetComponent<engine::ui::Label>());
    // The first Value is the provider's data, the second a field inside it that has the same name,
    // just as the JSON nests "Value" in "Value".
    EXPECT_EQ(thing.GetComponent<WorldTextMonoProvider>()->Value.Value.Get(),
              panel.GetComponent<engine::WorldLabel>());

    const auto& systems = thing.GetComponent<ParticleSystemsMonoProvider>()->Value.ParticleSystems;
    // Stops the test on a wrong size, since indexing an empty vector below would be undefined
    // behaviour.
    ASSERT_EQ(systems.size(), 1u);
    EXPECT_EQ(systems[0].ParticleSystem.Get(), body.GetComponent<engine::ParticleSystem>());
    const FieldOfViewProvider& view = thing.GetComponent<FieldOfViewMonoProvider>()->Value;
    // Despite the field's name, the kind bound here is a MeshRenderer; the MeshFilter case in the
    // table expects the same kind in its message.
    EXPECT_EQ(view.ViewMeshFilter.Get(), body.GetComponent<engine::MeshRenderer>());
    // The field has to point to the mesh that the assets hold, not to a copy of it.
    EXPECT_EQ(view.ViewMesh.Get(), &assets.Get<engine::Mesh>("meshes/view"));
}

// One authoring mistake and the error it must cause. Each row holds a single wrong reference, so
// the message can only be about that one.
struct BadReference {
    // Also becomes the last part of the test's name, where GoogleTest wants unique names made of
    // letters, digits and underscores.
    const char* Name;
    const char* Provider;  // one provider component (JSON)
    // Compared for equality, so a change in wording or punctuation of the loader's message has to
    // be made here too.
    const char* Expected;  // the whole message
};

// Failing cases print by name.
void PrintTo(const BadReference& c, std::ostream* os) {
    *os << c.Name;
}

class BadProviderReferences : public ProviderReferences,
                              public ::testing::WithParamInterface<BadReference> {};

// Nothing is instantiated here: the error must come out of Load itself, before an object with a
// broken reference could exist.
TEST_P(BadProviderReferences, AreRefusedNamingFileObjectAndField) {
    const BadReference& bad = GetParam();
    // A plain try block instead of EXPECT_THROW, because the message has to be examined too. Only
    // ContentError is caught; an exception of another type leaves the body and GoogleTest reports
    // it as a failure.
    try {
        // The row gives one component, while the template needs an array, hence the added
        // brackets.
        Load(std::string("[") + bad.Provider + "]");
        // Reached only if loading accepted the bad reference. FAIL records the failure and returns
        // from the test without throwing, so the handler below does not see it.
        FAIL() << "no error";
    } catch (const engine::ContentError& e) {
        EXPECT_EQ(std::string(e.what()), bad.Expected);
    }
}

// The messages share one shape: file, object holding the provider, component, field path, then the
// reason. For "@Panel/Button" the reason gives just the object's own name, 'Button'. A field
// inside a list carries its index, as in 'Value.ParticleSystems[0].ParticleSystem'. The Canvas row
// shows that a parent is not searched: Panel has a Canvas, yet its child Button is refused. The
// last row differs in kind, as it names an existing asset, the template "thing", where a mesh is
// required.
INSTANTIATE_TEST_SUITE_P(
    Table, BadProviderReferences,
    ::testing::Values(
        BadReference{
            "Outline", R"({"type": "ItemMonoProvider", "Value": {"Outline": "@Ground"}})",
            "content/thing.json: object 'Thing', component 'ItemMonoProvider', field 'Value.Outline': "
            "object 'Ground' has no Outline"},
        BadReference{
            "Terrain", R"({"type": "LevelMonoProvider", "Value": {"Terrain": "@Body"}})",
            "content/thing.json: object 'Thing', component 'LevelMonoProvider', field 'Value.Terrain': "
            "object 'Body' has no Terrain"},
        BadReference{
            "MeshRenderer", R"({"type": "LevelMonoProvider", "Value": {"Ground": "@Panel"}})",
            "content/thing.json: object 'Thing', component 'LevelMonoProvider', field 'Value.Ground': "
            "object 'Panel' has no MeshRenderer"},
        BadReference{"ActionButton", R"({"type": "TutorialMonoProvider", "Value": {"Button": "@Panel"}})",
                     "content/thing.json: object 'Thing', component 'TutorialMonoProvider', field "
                     "'Value.Button': object 'Panel' has no ActionButton"},
        BadReference{"Canvas",
                     R"({"type": "TutorialMonoProvider", "Value": {"UiElementCanvas": "@Panel/Button"}})",
                     "content/thing.json: object 'Thing', component 'TutorialMonoProvider', field "
                     "'Value.UiElementCanvas': object 'Button' has no Canvas"},
        BadReference{"RectTransform",
                     R"({"type": "DropItemUiMonoProvider", "Value": {"RectTransform": "@Body"}})",
                     "content/thing.json: object 'Thing', component 'DropItemUiMonoProvider', field "
                     "'Value.RectTransform': object 'Body' has no RectTransform"},
        BadReference{"SensorDetector",
                     R"({"type": "ShovelMonoProvider", "Value": {"SensorDetector": "@Body"}})",
                     "content/thing.json: object 'Thing', component 'ShovelMonoProvider', field "
                     "'Value.SensorDetector': object 'Body' has no SensorDetector"},
        BadReference{"Label", R"({"type": "ShovelMonoProvider", "Value": {"LevelText": "@Panel/Button"}})",
                     "content/thing.json: object 'Thing', component 'ShovelMonoProvider', field "
                     "'Value.LevelText': object 'Button' has no Label"},
        BadReference{"WorldLabel", R"({"type": "WorldUiTextMonoProvider", "Value": {"Text": "@Body"}})",
                     "content/thing.json: object 'Thing', component 'WorldUiTextMonoProvider', field "
                     "'Value.Text': object 'Body' has no WorldLabel"},
        BadReference{"ParticleSystemInAList",
                     R"({"type": "ParticleSystemsMonoProvider",
                         "Value": {"ParticleSystems": [{"Name": "dust", "ParticleSystem": "@Ground"}]}})",
                     "content/thing.json: object 'Thing', component 'ParticleSystemsMonoProvider', field "
                     "'Value.ParticleSystems[0].ParticleSystem': object 'Ground' has no ParticleSystem"},
        BadReference{"MeshFilter",
                     R"({"type": "FieldOfViewMonoProvider", "Value": {"ViewMeshFilter": "@Panel"}})",
                     "content/thing.json: object 'Thing', component 'FieldOfViewMonoProvider', field "
                     "'Value.ViewMeshFilter': object 'Panel' has no MeshRenderer"},
        BadReference{"MeshOfAnotherKind",
                     R"({"type": "FieldOfViewMonoProvider", "Value": {"ViewMesh": "thing"}})",
                     "content/thing.json: object 'Thing', component 'FieldOfViewMonoProvider', field "
                     "'Value.ViewMesh': asset 'thing' is not a Mesh"}),
    [](const ::testing::TestParamInfo<BadReference>& info) { return info.param.Name; });

}  // namespace
}  // namespace game
