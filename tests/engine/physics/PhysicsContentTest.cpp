/*
 * Checks how physics components and settings are read from JSON content: the field values, the
 * accepted forms of constraints, and the messages for bad input. Documents are handed to Assets as
 * inline text, each with a key, a file name for error messages and the JSON itself, and the typed
 * result is then fetched by key. Settings are also applied to a PhysicsWorld, to see that layer
 * names end up as the right pairs of layer numbers. The error tests load broken documents through
 * one helper and search the resulting message.
 */
#include "PhysicsTestSupport.h"

namespace engine::physics_test {
namespace {

// Gives names to layers 8, 9 and 10, so physics settings can refer to them by name while the tests
// check the numbers.
const char* kLayers =
    R"({"type": "LayerSettings", "Layers": {"8": "Player", "9": "Pickups", "10": "Debris"}})";

// Returns an empty string when loading succeeds. A bad document that is wrongly accepted therefore
// fails the searches in the callers, since nothing is found in an empty message.
std::string ContentErrorOf(const std::vector<Assets::Document>& docs) {
    Assets assets;
    try {
        assets.LoadDocuments(docs);
    } catch (const ContentError& e) {
        return e.what();
    }
    return "";
}

TEST(PhysicsContent, AuthoredBodyAndCollidersReadEveryField) {
    Assets assets;
    assets.LoadDocuments({{"templates/shovel", "", R"({"type": "Template", "root": {
        "name": "Shovel",
        "components": [
            {"type": "Rigidbody", "Mass": 3, "Drag": 0.5, "AngularDrag": 1, "UseGravity": false,
             "IsKinematic": true, "Constraints": ["FreezeRotation", "FreezePositionY"], "Interpolate": "Interpolate"},
            {"type": "BoxCollider", "Center": [0, 0.5, 0], "Size": [2, 1, 1], "IsTrigger": true},
            {"type": "SphereCollider", "Radius": 0.25},
            {"type": "CapsuleCollider", "Radius": 0.2, "Height": 1.5, "Direction": "Z"}
        ]}})"}});
    const SceneObject& root = assets.Get<Template>("templates/shovel").Root();
    const Rigidbody& body = *root.GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(body.Mass, 3.0f);
    EXPECT_FLOAT_EQ(body.Drag, 0.5f);
    EXPECT_FLOAT_EQ(body.AngularDrag, 1.0f);
    EXPECT_FALSE(body.UseGravity);
    EXPECT_TRUE(body.IsKinematic);
    // The two names listed in the content are combined into one mask.
    EXPECT_EQ(body.Constraints, RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY);
    EXPECT_EQ(body.Interpolate, RigidbodyInterpolation::Interpolate);
    const BoxCollider& box = *root.GetComponent<BoxCollider>();
    EXPECT_EQ(box.Size, glm::vec3(2.0f, 1.0f, 1.0f));
    EXPECT_EQ(box.Center, glm::vec3(0.0f, 0.5f, 0.0f));
    EXPECT_TRUE(box.IsTrigger);
    EXPECT_FLOAT_EQ(root.GetComponent<SphereCollider>()->Radius, 0.25f);
    EXPECT_EQ(root.GetComponent<CapsuleCollider>()->Direction, CapsuleDirection::Z);
    // Prototypes are never simulated.
    EXPECT_FALSE(body.IsSimulated());
}

TEST(PhysicsContent, ConstraintsReadAsNamesSingleNameOrMask) {
    using C = RigidbodyConstraints;
    struct Case {
        const char* Json;
        C Expected;
    };
    // A list is combined bit by bit, a lone string stands for one name, and a number is taken as
    // the mask itself: 6 is FreezePositionX and FreezePositionY together. An empty list means
    // None.
    const Case cases[] = {
        {R"(["FreezePositionX", "FreezeRotationZ"])", C::FreezePositionX | C::FreezeRotationZ},
        {R"("FreezeAll")", C::FreezeAll},
        {R"([])", C::None},
        {"6", C::FreezePositionX | C::FreezePositionY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Json);
        ReadContext ctx;
        C value = C::None;
        Codec<C>::Read(Json::parse(c.Json), value, ctx);
        EXPECT_EQ(value, c.Expected);
        // Starts from a value that most cases do not expect, so a Read that leaves its target
        // untouched is noticed.
        C again = C::FreezeAll;
        // Checks that what Write produces can be read back to the same value, without fixing which
        // of the accepted forms it uses.
        Codec<C>::Read(Codec<C>::Write(value), again, ctx);
        EXPECT_EQ(again, value);
    }
}

TEST(PhysicsContent, BadConstraintsNameTheField) {
    // In order: an unknown name, a number that is not a valid mask, a value of the wrong JSON
    // type, and a list element that is not a name.
    const std::pair<const char*, const char*> cases[] = {
        {R"(["FreezeSideways"])", "unknown constraint 'FreezeSideways'"},
        {"1", "bad constraint mask 1"},
        {"true", "expected a list of constraint names"},
        {"[3]", "expected a constraint name"},
    };
    for (const auto& [value, message] : cases) {
        SCOPED_TRACE(value);
        // The case is pasted in as the value of Constraints, so "true" gives a Rigidbody with
        // "Constraints": true.
        const std::string error = ContentErrorOf({{"templates/t", "t.json",
                                                   std::string(R"({"type": "Template", "root": {"name": "T",
            "components": [{"type": "Rigidbody", "Constraints": )") +
                                                       value + "}]}}"}});
        // The message must give the file, the field and the reason, so whoever wrote the content
        // can find the spot.
        EXPECT_NE(error.find("t.json"), std::string::npos) << error;
        EXPECT_NE(error.find("Constraints"), std::string::npos) << error;
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

TEST(PhysicsContent, SettingsGiveGravityAndTheLayerPairsThatDoNotCollide) {
    Assets assets;
    // The physics settings come before the layer names they use, so names must be resolved
    // whatever the order within one load.
    assets.LoadDocuments({{"settings/physics", "", R"({"type": "PhysicsSettings", "Gravity": [0, -20, 0],
                              "IgnoreCollisions": [["Player", "Pickups"], ["Debris", "Debris"]]})"},
                          {"settings/layers", "", kLayers}});
    const auto& settings = assets.Get<PhysicsSettings>("settings/physics");
    PhysicsWorld world;
    // A leftover from before: ApplySettings must replace the whole set of ignored pairs, so this
    // one has to collide again at the end.
    world.SetLayerCollision(0, 1, false);
    world.ApplySettings(settings);
    EXPECT_EQ(world.Gravity(), glm::vec3(0.0f, -20.0f, 0.0f));
    EXPECT_FALSE(world.GetLayerCollision(8, 9));
    // A pair counts in both directions, though the content lists it once.
    EXPECT_FALSE(world.GetLayerCollision(9, 8));
    // A layer may be paired with itself, so debris ignores other debris but still meets layer 8.
    EXPECT_FALSE(world.GetLayerCollision(10, 10));
    EXPECT_TRUE(world.GetLayerCollision(8, 10));
    EXPECT_TRUE(world.GetLayerCollision(8, 8));
    EXPECT_TRUE(world.GetLayerCollision(0, 1));
}

TEST(PhysicsContent, BadSettingsNameTheFileAndMember) {
    const std::pair<const char*, const char*> cases[] = {
        {R"("IgnoreCollisions": [["Player", "Ghosts"]])", "unknown layer 'Ghosts'"},
        {R"("IgnoreCollisions": [["Player"]])", "expected a pair of layer names"},
        {R"("IgnoreCollisions": "Player")", "expected an array of layer pairs"},
        {R"("Gravity": 9.81)", "expected an array of 3 numbers"},
        {R"("Gravitation": [0, 0, 0])", "unknown member of PhysicsSettings"},
    };
    // Each member is pasted into an otherwise valid settings document. The layer names beside it
    // load correctly, so the error has to name physics.json.
    for (const auto& [member, message] : cases) {
        SCOPED_TRACE(member);
        const std::string error =
            ContentErrorOf({{"settings/layers", "", kLayers},
                            {"settings/physics", "physics.json",
                             std::string(R"({"type": "PhysicsSettings", )") + member + "}"}});
        EXPECT_NE(error.find("physics.json"), std::string::npos) << error;
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace engine::physics_test
