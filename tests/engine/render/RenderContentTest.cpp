/*
 * Loads JSON documents for materials, meshes, textures, render settings and templates into an
 * Assets store and checks the objects that come out, or the error message when a document is
 * wrong. The fixture first adds the built-in render assets, which the documents then refer to by
 * id. Further tests work without documents: they set material parameters directly and look at the
 * pixels of generated textures. No window or renderer is created, so all of it runs on plain data
 * in memory.
 */
#include <gtest/gtest.h>

#include "engine/render/Render.h"
#include "engine/scene/Assets.h"

namespace engine {
namespace {

class RenderContent : public ::testing::Test {
protected:
    void SetUp() override { AddBuiltinRenderAssets(assets); }
    // The second entry is the file name that error messages quote, here made from the id. Errors
    // are thrown as ContentError and pass through to the caller.
    void Load(const std::string& id, const std::string& text) {
        assets.LoadDocuments({{id, id + ".json", text}});
    }
    // Returns the message of a failed load, or an empty string when the document loaded.
    // Exceptions other than ContentError are not caught and fail the test.
    std::string LoadError(const std::string& id, const std::string& text) {
        try {
            Load(id, text);
        } catch (const ContentError& e) {
            return e.what();
        }
        return "";
    }
    Assets assets;
};

TEST_F(RenderContent, BuiltinAssetsAreThereOnce) {
    for (const char* id : {"meshes/cube", "meshes/sphere", "meshes/cylinder", "meshes/capsule",
                           "meshes/plane", "meshes/cone", "meshes/quad"}) {
        Mesh* m = assets.Find<Mesh>(id);
        ASSERT_NE(m, nullptr) << id;
        EXPECT_GT(m->TriangleCount(), 0u) << id;
    }
    EXPECT_NE(assets.Find<Texture>("textures/soil"), nullptr);
    EXPECT_EQ(assets.Get<Material>("materials/terrain").ShaderName(), "terrain");
    size_t count = assets.Count();
    // Adding the built-ins again must be harmless: the count stays the same, so nothing is
    // registered twice.
    AddBuiltinRenderAssets(assets);
    EXPECT_EQ(assets.Count(), count);
}

TEST_F(RenderContent, MaterialDocumentSetsShaderParametersAndState) {
    Load("materials/bone", R"({"type": "Material", "Shader": "toon", "Color": "#E0A060", "RimStrength": 0.5,
        "MainTexture": "textures/checker", "Blend": "Transparent", "Cull": "Off", "Queue": 3})");
    // Shader parameters (Color, RimStrength, MainTexture) and render state (Blend, Cull, Queue)
    // sit side by side in the document. Parameters are read back by name, state through plain
    // members.
    const Material& m = assets.Get<Material>("materials/bone");
    EXPECT_EQ(m.ShaderName(), "toon");
    EXPECT_EQ(m.GetColor("Color"), Color::FromHex(0xE0A060));
    EXPECT_FLOAT_EQ(m.GetFloat("RimStrength"), 0.5f);
    EXPECT_FLOAT_EQ(m.GetFloat("RimPower"), 3.0f) << "unset parameters keep the shader's default";
    // Compares pointers: the material refers to the texture held by the store, not to a copy.
    EXPECT_EQ(m.GetTexture("MainTexture"), assets.Find<Texture>("textures/checker"));
    EXPECT_EQ(m.Blend, BlendMode::Transparent);
    EXPECT_EQ(m.Cull, CullMode::Off);
    EXPECT_EQ(m.Queue, 3);
}

// A faulty document and a piece of text its error message must contain. Name becomes the test's
// name, so it has to be unique within its suite and free of spaces.
struct BadDocument {
    const char* Name;
    const char* Text;
    const char* Mentions;
};

class BadRenderDocument : public RenderContent, public ::testing::WithParamInterface<BadDocument> {};

TEST_P(BadRenderDocument, FailsWithAMessageNamingTheFileAndField) {
    std::string error = LoadError("bad/doc", GetParam().Text);
    // An empty string means the document was accepted, in which case there is no message to
    // examine.
    ASSERT_FALSE(error.empty());
    EXPECT_NE(error.find("bad/doc.json"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().Mentions), std::string::npos) << error;
}

// Apart from the missing shader, each document names one fault in an otherwise valid material.
// Unknown parameters are errors and are not skipped, so a misspelt field such as "Colour" is
// reported instead of leaving the default in place.
INSTANTIATE_TEST_SUITE_P(
    Materials, BadRenderDocument,
    ::testing::Values(
        BadDocument{"MissingShader", R"({"type": "Material", "Color": "#FFFFFF"})", "names its shader"},
        BadDocument{"UnknownShader", R"({"type": "Material", "Shader": "glossy"})",
                    "unknown shader 'glossy'"},
        BadDocument{"UnknownParameter", R"({"type": "Material", "Shader": "toon", "Colour": "#FFFFFF"})",
                    "no parameter 'Colour'"},
        BadDocument{"ColourOfWrongKind", R"({"type": "Material", "Shader": "toon", "Color": 12})", "Color"},
        BadDocument{"FloatOfWrongKind", R"({"type": "Material", "Shader": "toon", "RimStrength": "high"})",
                    "RimStrength"},
        BadDocument{"MissingTexture",
                    R"({"type": "Material", "Shader": "toon", "MainTexture": "textures/nope"})",
                    "unknown asset 'textures/nope'"},
        BadDocument{"TextureIsNotATexture",
                    R"({"type": "Material", "Shader": "toon", "MainTexture": "meshes/cube"})", "is not a"},
        BadDocument{"BadBlend", R"({"type": "Material", "Shader": "toon", "Blend": "Glow"})",
                    "unknown blend"},
        BadDocument{"BadCull", R"({"type": "Material", "Shader": "toon", "Cull": "Sideways"})",
                    "unknown cull"}),
    [](const auto& info) { return std::string(info.param.Name); });

// A second set of cases for the same test body; the differing prefix keeps the two apart. With
// three positions the valid indices are 0 to 2, so 5 is refused. Five flat numbers do not make
// whole x, y, z triples.
INSTANTIATE_TEST_SUITE_P(
    MeshesAndTextures, BadRenderDocument,
    ::testing::Values(
        BadDocument{"UnknownPrimitive", R"({"type": "Mesh", "Primitive": "Teapot"})", "unknown primitive"},
        BadDocument{"NoData", R"({"type": "Mesh"})", "needs a Primitive"},
        BadDocument{"IndexOutOfRange",
                    R"({"type": "Mesh", "Positions": [0,0,0, 1,0,0, 0,1,0], "Indices": [0, 1, 5]})",
                    "only 3 positions"},
        BadDocument{"FlatPositionsCut", R"({"type": "Mesh", "Positions": [0,0,0, 1,0], "Indices": []})",
                    "multiple of 3"},
        BadDocument{"UnknownMeshField", R"({"type": "Mesh", "Primitive": "Cube", "Size": 2})",
                    "unknown mesh field"},
        BadDocument{"TextureWithoutSource", R"({"type": "Texture", "Size": 8})",
                    "either a File or a Generator"},
        BadDocument{"TextureFileMissing", R"({"type": "Texture", "File": "nowhere.png"})", "cannot read"},
        BadDocument{"UnknownGenerator", R"({"type": "Texture", "Generator": "Plasma"})",
                    "unknown generator"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(RenderContent, AuthoredMeshGetsNormalsAndColours) {
    // Positions are nested triples here, while the bad documents above use one flat list; both
    // forms are read. The document gives no normals, so they must be worked out from the triangle.
    Load("meshes/wedge", R"({"type": "Mesh", "Dynamic": true, "Positions": [[0,0,0], [1,0,0], [0,1,0]],
        "Colors": ["#FF0000", "#00FF00", "#0000FF"], "Indices": [0, 1, 2]})");
    const Mesh& m = assets.Get<Mesh>("meshes/wedge");
    EXPECT_EQ(m.Usage(), MeshUsage::Dynamic);
    EXPECT_EQ(m.TriangleCount(), 1u);
    ASSERT_EQ(m.Data().Normals.size(), 3u);
    // The edges (1,0,0) and (0,1,0) have the cross product (0,0,1), so counter-clockwise order
    // faces the viewer on the +z side.
    EXPECT_EQ(m.Data().Normals[0], glm::vec3(0, 0, 1));
    EXPECT_EQ(m.Data().Colors[1], glm::vec4(0, 1, 0, 1));
}

TEST_F(RenderContent, TemplatesUseMeshRenderersOutlinesCamerasAndSettings) {
    // The material is loaded before the template that names it by id.
    Load("materials/coin", R"({"type": "Material", "Shader": "toon", "Color": "#FFD040"})");
    Load("render/settings",
         R"({"type": "RenderSettings", "ToonBands": 2, "FogEnd": 60, "AmbientSky": "#A0C0FF"})");
    Load("templates/coin", R"({"type": "Template", "root": {"name": "Coin", "components": [
        {"type": "MeshRenderer", "Mesh": "meshes/cylinder", "Material": "materials/coin", "BlobShadow": true,
         "Color": "#FFFFFF80"},
        {"type": "Outline", "enabled": false, "Color": "#40FF80", "Width": 5, "ShowThroughGeometry": true},
        {"type": "Camera", "FieldOfView": 40, "Depth": 2}]}})");
    const auto& settings = assets.Get<RenderSettings>("render/settings");
    EXPECT_EQ(settings.ToonBands, 2);
    EXPECT_FLOAT_EQ(settings.FogEnd, 60);
    Scene scene;
    SceneObject& coin = assets.Get<Template>("templates/coin").Instantiate(scene);
    auto* r = coin.GetComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetMesh(), assets.Find<Mesh>("meshes/cylinder"));
    EXPECT_EQ(r->GetMaterial(), assets.Find<Material>("materials/coin"));
    EXPECT_TRUE(r->BlobShadow);
    // The alpha byte 80 is hexadecimal for 128, and 128 / 255 = 0.502 is not quite a half, hence
    // the tolerance.
    EXPECT_NEAR(r->GetAnimatedColor().a, 0.5f, 0.01f);
    auto* o = coin.GetComponent<Outline>();
    ASSERT_NE(o, nullptr);
    // "enabled": false still creates the component with its fields filled in; it is merely
    // switched off.
    EXPECT_FALSE(o->Enabled());
    EXPECT_TRUE(o->ShowThroughGeometry);
    EXPECT_FLOAT_EQ(o->Width, 5);
    EXPECT_FLOAT_EQ(coin.GetComponent<Camera>()->FieldOfView, 40);
}

TEST_F(RenderContent, CopiedRendererKeepsItsOwnMaterialInstance) {
    Scene scene;
    SceneObject& a = scene.CreateObject("A");
    MeshRenderer& r = a.AddComponent<MeshRenderer>();
    r.MaterialAsset = AssetRef<Material>("materials/default", assets.Find<Material>("materials/default"));
    // MaterialInstance gives this renderer a material of its own, so the green does not reach the
    // shared asset. The last check confirms that the asset is still white.
    r.MaterialInstance().SetColor("Color", Color::FromHex(0x00FF00));
    SceneObject& b = scene.Instantiate(a);
    MeshRenderer* copy = b.GetComponent<MeshRenderer>();
    ASSERT_TRUE(copy->HasMaterialInstance());
    // The copied object has the same colour but a separate instance, so recolouring one leaves the
    // other alone.
    EXPECT_NE(copy->GetMaterial(), r.GetMaterial());
    EXPECT_EQ(copy->GetMaterial()->GetColor("Color"), Color::FromHex(0x00FF00));
    EXPECT_EQ(assets.Get<Material>("materials/default").GetColor("Color"), Color::FromHex(0xFFFFFF));
}

// A full-screen shader with a matrix parameter, as the image effects of the game register them.
void RegisterMatrixShader() {
    RegisterShader({"test/with_matrix",
                    ShaderKind::FullScreen,
                    "",
                    "uniform mat4 uSpace;\nout vec4 c;\nvoid main() { c = uSpace * vec4(1.0); }",
                    {{"Space", ShaderParamType::Matrix}, {"Amount", ShaderParamType::Float}}});
}

TEST_F(RenderContent, MaterialDocumentReadsAMatrixColumnByColumn) {
    RegisterMatrixShader();
    Load("materials/spaced", R"({"type": "Material", "Shader": "test/with_matrix",
        "Space": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16]})");
    const glm::mat4 m = assets.Get<Material>("materials/spaced").GetMatrix("Space");
    // GLM indexes a matrix by column, so m[0] is the first four numbers of the document and m[3]
    // the last four.
    EXPECT_EQ(m[0], glm::vec4(1, 2, 3, 4));
    EXPECT_EQ(m[3], glm::vec4(13, 14, 15, 16));
    EXPECT_EQ(Material("test/with_matrix").GetMatrix("Space"), glm::mat4(1.0f)) << "unset: the identity";
    int n = 0;
    // Three ways to be wrong: too few numbers, not a list at all, and sixteen entries of which one
    // is a string. The counter gives every attempt an id of its own.
    for (const char* bad :
         {R"([1, 2, 3])", R"("identity")", R"([1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, "x"])"}) {
        std::string error = LoadError(
            "bad/matrix" + std::to_string(++n),
            std::string(R"({"type": "Material", "Shader": "test/with_matrix", "Space": )") + bad + "}");
        EXPECT_NE(error.find("Space"), std::string::npos) << bad << ": " << error;
        EXPECT_NE(error.find("16 numbers"), std::string::npos) << bad << ": " << error;
    }
}

TEST(MaterialParams, MatrixSetterChecksNameAndKind) {
    RegisterMatrixShader();
    Material m("test/with_matrix");
    // Has 2 along the diagonal, so it cannot be mistaken for the identity that an unset matrix
    // returns.
    const glm::mat4 shift = glm::mat4(2.0f);
    EXPECT_TRUE(m.SetMatrix("Space", shift));
    EXPECT_EQ(m.GetMatrix("Space"), shift);
    EXPECT_FALSE(m.SetMatrix("Amount", shift)) << "a float is not a matrix";
    EXPECT_FALSE(m.SetFloat("Space", 1.0f)) << "a matrix is not a float";
    EXPECT_FALSE(m.SetVector("Space", glm::vec4(1.0f)));
    // Reading a parameter of another kind gives the zero matrix, unlike an unset matrix parameter,
    // which gives the identity.
    EXPECT_EQ(m.GetMatrix("Amount"), glm::mat4(0.0f));
}

TEST(MaterialParams, SettersCheckNamesAndKindsAndShaderSwitchKeepsSharedValues) {
    Material m("toon");
    EXPECT_TRUE(m.SetColor("Color", Color::FromHex(0x102030)));
    EXPECT_FALSE(m.SetFloat("Color", 1.0f)) << "a colour is not a float";
    // Setters report an unknown name by returning false, and reading one gives 0; neither throws.
    EXPECT_FALSE(m.SetColor("Shininess", {}));
    EXPECT_EQ(m.GetFloat("Shininess"), 0.0f);
    // Values whose parameter also exists in the new shader survive the switch. Color is kept,
    // while RimStrength is unknown to "unlit" and disappears.
    ASSERT_TRUE(m.SetShader("unlit"));
    EXPECT_EQ(m.GetColor("Color"), Color::FromHex(0x102030));
    EXPECT_FALSE(m.HasParam("RimStrength"));
    // A failed switch leaves the material on its current shader.
    EXPECT_FALSE(m.SetShader("nope"));
    EXPECT_EQ(m.ShaderName(), "unlit");
}

TEST(ProceduralTextures, NoiseTilesSeamlesslyAndStaysInRange) {
    NoiseSettings s;
    s.Size = 64;
    s.Cells = 4;
    for (float y : {0.0f, 13.0f, 40.5f}) {
        // The noise repeats every 64 units, so coordinate 0 must equal coordinate 64 on both axes;
        // otherwise a seam shows where tiles meet. The row at 40.5 tests a point between whole
        // coordinates.
        EXPECT_NEAR(TileableNoise(0, y, 64, s), TileableNoise(64, y, 64, s), 1e-5f);
        EXPECT_NEAR(TileableNoise(y, 0, 64, s), TileableNoise(y, 64, 64, s), 1e-5f);
    }
    Image image = MakeNoise(s);
    ASSERT_EQ(image.Width, 64);
    int lo = 255, hi = 0;
    // Pixels holds four bytes per pixel, so stepping by 4 reads the first channel alone. The
    // limits start reversed so that the first pixel sets both.
    for (size_t i = 0; i < image.Pixels.size(); i += 4) {
        lo = std::min<int>(lo, image.Pixels[i]);
        hi = std::max<int>(hi, image.Pixels[i]);
    }
    EXPECT_LT(lo, 100);
    EXPECT_GT(hi, 155) << "the noise uses most of the range";
}

TEST(ProceduralTextures, CheckerGradientAndGroundLayers) {
    Image checker = MakeChecker(8, 2, {1, 0, 0, 1}, {0, 0, 1, 1});
    EXPECT_EQ(checker.At(0, 0), glm::u8vec4(255, 0, 0, 255));
    // Two cells across 8 pixels are 4 pixels each. (5, 0) is in the second cell and gets the other
    // colour; (5, 5) is one cell over on both axes and is back to the first.
    EXPECT_EQ(checker.At(5, 0), glm::u8vec4(0, 0, 255, 255));
    EXPECT_EQ(checker.At(5, 5), glm::u8vec4(255, 0, 0, 255));
    Image gradient = MakeGradient(1, 3, {1, 1, 1, 1}, {0, 0, 0, 1});
    EXPECT_EQ(gradient.At(0, 0).x, 255);
    // The middle of three rows is halfway from 255 to 0, and 127.5 is rounded up.
    EXPECT_EQ(gradient.At(0, 1).x, 128);
    EXPECT_EQ(gradient.At(0, 2).x, 0);
    // The ground layers differ in tone, so carved layers read apart.
    auto mean = [](const Image& im) {
        double sum = 0;
        for (size_t i = 0; i < im.Pixels.size(); i += 4) {
            sum += im.Pixels[i] + im.Pixels[i + 1] + im.Pixels[i + 2];
        }
        // Alpha is left out of both the sum and the divisor: 4096 bytes are 1024 pixels and 3072
        // colour values.
        return sum / (im.Pixels.size() / 4 * 3);
    };
    double soil = mean(MakeGroundTexture(GroundLayer::Soil, 32));
    double dark = mean(MakeGroundTexture(GroundLayer::DarkSoil, 32));
    // The margin is 15 out of 255 in average brightness, so a difference too slight to see would
    // not pass.
    EXPECT_GT(soil, dark + 15);
}

}  // namespace
}  // namespace engine
