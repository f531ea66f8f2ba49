// Component references authored inside templates ("@Path" on a Ref<T> field): each binds the first component
// of its own type on the named object, whatever else the object carries, and content naming an object
// without one is refused.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/scene/Assets.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Hull and Glow share no base but SceneComponent, so a reference that bound the wrong one would
// show up as a different pointer.
class Hull : public SceneComponent {};

class Glow : public SceneComponent {
public:
    float Strength = 1;
};
// Adds nothing of its own: Strength comes from Glow, in C++ by inheritance and in content through
// Base<Glow>() at registration.
class BrightGlow : public Glow {};

// One field for each kind of target: an unrelated type, a base type, its subclass, the common
// component base, an object and a list.
class Holder : public SceneComponent {
public:
    Ref<Hull> HullRef;
    Ref<Glow> GlowRef;
    Ref<BrightGlow> BrightRef;
    Ref<SceneComponent> AnyRef;
    Ref<SceneObject> ObjectRef;
    std::vector<Ref<Glow>> Glows;
};

// Initialising this constant registers the types during static initialisation, so templates can
// name them by the time a test runs.
const bool kRegistered = [] {
    RegisterComponent<Hull>("Hull");
    RegisterComponent<Glow>("Glow").Field("Strength", &Glow::Strength);
    RegisterComponent<BrightGlow>("BrightGlow").Base<Glow>();
    RegisterComponent<Holder>("Holder")
        .Field("HullRef", &Holder::HullRef)
        .Field("GlowRef", &Holder::GlowRef)
        .Field("BrightRef", &Holder::BrightRef)
        .Field("AnyRef", &Holder::AnyRef)
        .Field("ObjectRef", &Holder::ObjectRef)
        .Field("Glows", &Holder::Glows);
    return true;
}();

// A root "Thing" whose Holder is authored with `holder` (JSON members), over a child "Body" carrying
// `bodyComponents` (a JSON array) and an empty child "Bare".
std::string ThingTemplate(const std::string& holder, const std::string& bodyComponents) {
    // The members are spliced in right after a comma, so `holder` must hold at least one member
    // and no braces of its own. `"HullRef": "@Body"` gives `{"type": "Holder", "HullRef":
    // "@Body"}`.
    return R"({"type": "Template", "root": {"name": "Thing", "components": [{"type": "Holder", )" + holder +
           R"(}], "children": [{"name": "Body", "components": )" + bodyComponents +
           R"(}, {"name": "Bare"}]}})";
}

class ComponentReferences : public ::testing::Test {
protected:
    // Loads the one-template document and instantiates it in the fixture's scene. A ContentError
    // from either step passes through to the caller, which the refusal tests rely on.
    SceneObject& Spawn(const std::string& holder, const std::string& bodyComponents) {
        assets.LoadDocuments({{"thing", "content/thing.json", ThingTemplate(holder, bodyComponents)}});
        return assets.Get<Template>("thing").Instantiate(scene);
    }
    // Dereferences without a check, which holds because ThingTemplate puts a Holder on the root.
    static Holder& HolderOf(SceneObject& thing) { return *thing.GetComponent<Holder>(); }
    // Looks below the object it is given, so for a copy it finds the copy's own "Body" and not the
    // original's.
    static SceneObject& Body(SceneObject& thing) { return thing.GetTransform().Find("Body")->GetObject(); }

    // Declared before the scene and so destroyed after it: spawned objects go while the assets
    // still exist.
    Assets assets;
    Scene scene;
};

// One order of the body's components: a typed reference binds its own type in either.
struct BodyOrder {
    const char* Name;
    const char* Components;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the struct's
// raw bytes.
void PrintTo(const BodyOrder& o, std::ostream* os) {
    *os << o.Name;
}

class EitherOrder : public ComponentReferences, public ::testing::WithParamInterface<BodyOrder> {};

TEST_P(EitherOrder, EachReferenceBindsTheComponentOfItsTypeOnTheObject) {
    // The four fields carry the same text, so the type of the field alone decides what is bound.
    SceneObject& thing =
        Spawn(R"("HullRef": "@Body", "GlowRef": "@Body", "AnyRef": "@Body", "ObjectRef": "@Body")",
              GetParam().Components);
    SceneObject& body = Body(thing);
    const Holder& holder = HolderOf(thing);
    // Without these two checks a missing component would compare null with null below and pass.
    ASSERT_NE(body.GetComponent<Hull>(), nullptr);
    ASSERT_NE(body.GetComponent<Glow>(), nullptr);
    EXPECT_EQ(holder.HullRef.Get(), body.GetComponent<Hull>());
    EXPECT_EQ(holder.GlowRef.Get(), body.GetComponent<Glow>());
    // Strength defaults to 1, so 3 shows that the bound Glow is the one the content describes.
    EXPECT_FLOAT_EQ(holder.GlowRef->Strength, 3.0f);
    // An untyped component reference takes the object's first component.
    EXPECT_EQ(holder.AnyRef.Get(), body.Components().front().get());
    EXPECT_EQ(holder.ObjectRef.Get(), &body);
}

// Both rows list the same components, in opposite orders. The lambda makes the row's name part of
// the test's name, so names must be plain identifiers.
INSTANTIATE_TEST_SUITE_P(
    Table, EitherOrder,
    ::testing::Values(BodyOrder{"HullFirst", R"([{"type": "Hull"}, {"type": "Glow", "Strength": 3}])"},
                      BodyOrder{"GlowFirst", R"([{"type": "Glow", "Strength": 3}, {"type": "Hull"}])"}),
    [](const ::testing::TestParamInfo<BodyOrder>& info) { return info.param.Name; });

TEST_F(ComponentReferences, ASubclassCountsAndTheFirstMatchInComponentOrderWins) {
    SceneObject& thing = Spawn(R"("GlowRef": "@Body", "BrightRef": "@Body", "Glows": ["@Body", "@Body"])",
                               R"([{"type": "Hull"}, {"type": "Glow", "Strength": 2},
                                   {"type": "BrightGlow", "Strength": 5}])");
    SceneObject& body = Body(thing);
    const Holder& holder = HolderOf(thing);
    // Yields the plain Glow and the BrightGlow but not the Hull, so glows[0] is the one with
    // Strength 2.
    std::vector<Glow*> glows = body.GetComponents<Glow>();
    ASSERT_EQ(glows.size(), 2u);
    EXPECT_EQ(holder.GlowRef.Get(), glows[0]);
    EXPECT_EQ(holder.BrightRef.Get(), body.GetComponent<BrightGlow>());
    EXPECT_FLOAT_EQ(holder.BrightRef->Strength, 5.0f);
    ASSERT_EQ(holder.Glows.size(), 2u);
    // Two list entries with the same path bind the same first match; the second does not move on
    // to the next Glow.
    EXPECT_EQ(holder.Glows[1].Get(), glows[0]);
}

TEST_F(ComponentReferences, ACopyOfTheObjectBindsTheCopysComponentsOfEachType) {
    SceneObject& thing = Spawn(R"("HullRef": "@Body", "GlowRef": "@Body")",
                               R"([{"type": "Hull"}, {"type": "Glow", "Strength": 4}])");
    SceneObject& copy = scene.Instantiate(thing);
    SceneObject& body = Body(copy);
    const Holder& holder = HolderOf(copy);
    // Body(copy) is the copied child, so a reference still pointing into the original would fail
    // here.
    EXPECT_EQ(holder.HullRef.Get(), body.GetComponent<Hull>());
    EXPECT_EQ(holder.GlowRef.Get(), body.GetComponent<Glow>());
    EXPECT_FLOAT_EQ(holder.GlowRef->Strength, 4.0f);
}

struct MissingComponent {
    const char* Name;
    const char* Holder;
    const char* BodyComponents;
    // The whole message, compared for equality and not searched for a fragment.
    const char* Expected;
};

// Failing cases print by name.
void PrintTo(const MissingComponent& c, std::ostream* os) {
    *os << c.Name;
}

class MissingComponents : public ComponentReferences,
                          public ::testing::WithParamInterface<MissingComponent> {};

TEST_P(MissingComponents, AreRefusedNamingFileObjectAndField) {
    const MissingComponent& bad = GetParam();
    try {
        Spawn(bad.Holder, bad.BodyComponents);
        // FAIL() returns from the test without throwing, so it does not land in the handler below.
        FAIL() << "no error";
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()), bad.Expected);
    }
}

// The rows cover a body with other types only, a base where the subclass is asked for (a Glow does
// not satisfy a BrightGlow reference, though the reverse works), an object without components, "@"
// for the root itself, and a list, where the message gives the failing entry's index counted from
// 0.
INSTANTIATE_TEST_SUITE_P(
    Table, MissingComponents,
    ::testing::Values(
        MissingComponent{
            "OtherComponentsOnly", R"("GlowRef": "@Body")", R"([{"type": "Hull"}])",
            "content/thing.json: object 'Thing', component 'Holder', field 'GlowRef': object 'Body' "
            "has no Glow"},
        MissingComponent{"OnlyTheBaseOfTheType", R"("BrightRef": "@Body")",
                         R"([{"type": "Hull"}, {"type": "Glow"}])",
                         "content/thing.json: object 'Thing', component 'Holder', field 'BrightRef': object "
                         "'Body' has no BrightGlow"},
        MissingComponent{
            "NoComponentsAtAll", R"("HullRef": "@Bare")", R"([{"type": "Hull"}])",
            "content/thing.json: object 'Thing', component 'Holder', field 'HullRef': object 'Bare' "
            "has no Hull"},
        MissingComponent{"TheRoot", R"("HullRef": "@")", R"([{"type": "Hull"}])",
                         "content/thing.json: object 'Thing', component 'Holder', field 'HullRef': object "
                         "'Thing' has no Hull"},
        MissingComponent{"InAList", R"("Glows": ["@Body", "@Bare"])", R"([{"type": "Glow"}])",
                         "content/thing.json: object 'Thing', component 'Holder', field 'Glows[1]': object "
                         "'Bare' has no Glow"}),
    [](const ::testing::TestParamInfo<MissingComponent>& info) { return info.param.Name; });

}  // namespace
}  // namespace engine
