// The kit's components as authored in content: every Terrain field, layers by name or number, bad layers.

#include "TerrainKitTestSupport.h"

#include "engine/scene/Assets.h"

namespace engine::terrain::test {
namespace {

// Feeds small JSON documents to Assets and checks how the authored text ends up in the Terrain and
// TerrainKitRuntime components. Each test loads this layer table in the same call as a template
// built by TerrainTemplate, since the layer names in that template resolve against the table. The
// tests then read the component back from the template's root, or catch the ContentError that
// loading throws. No ground is set up here, only field values and the desc made from them are
// compared.
const char* kLayers =
    R"({"type": "LayerSettings", "Layers": {"9": "Ground", "10": "Underground", "11": "Items"}})";

// Splices the fields as raw text right after the component's type and a comma, so they must be one
// or more complete JSON members without enclosing braces. The tail then closes the component, the
// list, the root and the template.
Assets::Document TerrainTemplate(const std::string& fields) {
    return {"templates/level", "",
            R"({"type": "Template", "root": {"name": "Level", "components": [{"type": "Terrain", )" + fields +
                "}]}}"};
}

TEST(TerrainKitContent, TerrainAndKitReadEveryAuthoredField) {
    Assets assets;
    assets.LoadDocuments(
        {{"settings/layers", "", kLayers},
         TerrainTemplate(R"("ExtentX": 24, "ExtentZ": 16, "Depth": 6, "VoxelSize": 0.5,
            "SurfaceHeight": 4, "NoiseAmplitude": 0.5, "NoiseFrequency": 0.2, "NoiseSeed": 42,
            "Shapes": [{"Kind": "Hill", "Center": [6, 8], "Radius": 3, "Height": -1.5},
                       {"Kind": "Ridge", "From": [2, 3], "To": [20, 5], "Width": 2.5, "Height": 0.8},
                       {"Kind": "Plateau", "Center": [18, 12], "Radius": 4, "Edge": 1.5, "Height": 1},
                       {"Kind": "Slope", "From": [0, 0], "To": [0, 16], "Height": 0.5},
                       {"Kind": "Ramp", "From": [10, 0], "To": [14, 0], "Height": -0.7}],
            "TextureLayers": [{"Name": "Dirt", "Tint": "#806040"}, {"Name": "Clay", "Tint": [1, 0.5, 0]},
                              {"Name": "Unpainted"}],
            "DeepColor": "#40302080",
            "ChunkSize": 32, "Id": "level_3", "Layer": "Ground", "ExtraRaycastLayers": ["Underground", "Items"])"),
         {"templates/kit", "", R"({"type": "Template", "root": {"name": "Kit", "components": [
                              {"type": "TerrainKitRuntime", "MaxBufferedPerFrame": 3, "MeshThreads": 2}]}})"}});
    const Terrain& t = *assets.Get<Template>("templates/level").Root().GetComponent<Terrain>();
    EXPECT_FLOAT_EQ(t.ExtentX, 24);
    EXPECT_FLOAT_EQ(t.ExtentZ, 16);
    EXPECT_FLOAT_EQ(t.Depth, 6);
    EXPECT_FLOAT_EQ(t.VoxelSize, 0.5f);
    EXPECT_FLOAT_EQ(t.SurfaceHeight, 4);
    EXPECT_FLOAT_EQ(t.NoiseAmplitude, 0.5f);
    EXPECT_FLOAT_EQ(t.NoiseFrequency, 0.2f);
    EXPECT_EQ(t.NoiseSeed, 42u);
    // Asserted rather than expected, because the lines below index into the list and would read
    // past its end if a shape were dropped.
    ASSERT_EQ(t.Shapes.size(), 5u);
    EXPECT_EQ(t.Shapes[0].Kind, TerrainShapeKind::Hill);
    EXPECT_EQ(t.Shapes[0].Center, glm::vec2(6, 8));
    EXPECT_FLOAT_EQ(t.Shapes[0].Radius, 3);
    EXPECT_FLOAT_EQ(t.Shapes[0].Height, -1.5f);
    EXPECT_EQ(t.Shapes[1].Kind, TerrainShapeKind::Ridge);
    EXPECT_EQ(t.Shapes[1].From, glm::vec2(2, 3));
    EXPECT_EQ(t.Shapes[1].To, glm::vec2(20, 5));
    EXPECT_FLOAT_EQ(t.Shapes[1].Width, 2.5f);
    EXPECT_EQ(t.Shapes[2].Kind, TerrainShapeKind::Plateau);
    EXPECT_FLOAT_EQ(t.Shapes[2].Edge, 1.5f);
    EXPECT_EQ(t.Shapes[3].Kind, TerrainShapeKind::Slope);
    EXPECT_EQ(t.Shapes[4].Kind, TerrainShapeKind::Ramp);
    EXPECT_FLOAT_EQ(t.Shapes[4].Height, -0.7f);
    ASSERT_EQ(t.TextureLayers.size(), 3u);
    EXPECT_EQ(t.TextureLayers[0].Name, "Dirt");
    // A tint given as three numbers must equal the colour built from the same three, so the absent
    // fourth takes that constructor's default.
    EXPECT_EQ(t.TextureLayers[1].Tint, Color(1, 0.5f, 0));
    EXPECT_EQ(t.TextureLayers[2].Tint, Color(0, 0, 0, 0)) << "no tint: the material's";
    EXPECT_EQ(t.TextureLayerCount(), 3);
    EXPECT_EQ(t.DeepColor, Color::FromHex(0x40302080, true));
    EXPECT_EQ(t.ChunkSize, 32);
    EXPECT_EQ(t.Id, "level_3");
    EXPECT_EQ(t.Layer.Index, kGroundLayer);
    // A list of names becomes the union of one bit per layer: Underground is 10 and Items is 11,
    // so 1024 + 2048 = 3072.
    EXPECT_EQ(t.ExtraRaycastLayers.Value, kUndergroundMask | kItemsMask);
    // Loading fills in the fields but does not set the terrain up.
    EXPECT_FALSE(t.IsSetUp());
    const auto& kit = *assets.Get<Template>("templates/kit").Root().GetComponent<TerrainKitRuntime>();
    EXPECT_EQ(kit.MaxBufferedPerFrame, 3);
    EXPECT_EQ(kit.MeshThreads, 2);

    // Describe works on a component that is not set up. The desc carries the number of texture
    // layers, not their names or tints.
    const TerrainDesc desc = t.Describe();
    EXPECT_EQ(desc.Id, "level_3");
    EXPECT_EQ(desc.TextureLayers, 3);
    EXPECT_EQ(desc.NoiseSeed, 42u);
    ASSERT_EQ(desc.Shapes.size(), 5u);
    EXPECT_EQ(desc.Shapes[2].Center, glm::vec2(18, 12));
}

TEST(TerrainKitContent, LayersReadAsNumbersNamesOrLists) {
    struct Case {
        const char* Fields;
        int Layer;
        uint32_t Extra;
    };
    // A bare number means different things in the two fields: Layer takes an index,
    // ExtraRaycastLayers a bit mask, so 1024 is 1 << 10, the Underground layer. A single name
    // works without a list, and an empty list gives no bits.
    const Case cases[] = {
        {R"("Layer": 9, "ExtraRaycastLayers": 1024)", 9, kUndergroundMask},
        {R"("Layer": -1, "ExtraRaycastLayers": "Underground")", -1, kUndergroundMask},
        {R"("Layer": "Items", "ExtraRaycastLayers": [])", kItemsLayer, 0},
    };
    for (const Case& c : cases) {
        // Fresh assets for each case, as every case loads its template under the same path.
        Assets assets;
        assets.LoadDocuments({{"settings/layers", "", kLayers}, TerrainTemplate(c.Fields)});
        const Terrain& t = *assets.Get<Template>("templates/level").Root().GetComponent<Terrain>();
        EXPECT_EQ(t.Layer.Index, c.Layer) << c.Fields;
        EXPECT_EQ(t.ExtraRaycastLayers.Value, c.Extra) << c.Fields;
    }
}

TEST(TerrainKitContent, BadLayersAreContentErrorsNamingTheField) {
    struct Case {
        const char* Fields;
        const char* Field;
        const char* What;
    };
    // 32 is one past the last bit of a 32-bit mask, and its message must mention -1, the lowest
    // index accepted. A bad value inside a shape is reported with its position in the list, as in
    // Shapes[0].Kind.
    const Case cases[] = {
        {R"("Layer": "Lava")", "Layer", "unknown layer 'Lava'"},
        {R"("Layer": 32)", "Layer", "-1"},
        {R"("Layer": true)", "Layer", "a layer"},
        {R"("ExtraRaycastLayers": ["Underground", "Sky"])", "ExtraRaycastLayers", "unknown layer 'Sky'"},
        {R"("ExtraRaycastLayers": -3)", "ExtraRaycastLayers", "0 to 4294967295"},
        {R"("Shapes": [{"Kind": "Volcano"}])", "Shapes[0].Kind", "unknown TerrainShapeKind 'Volcano'"},
        {R"("Shapes": [{"Kind": "Hill", "Center": 3}])", "Shapes[0].Center", "array"},
    };
    for (const Case& c : cases) {
        Assets assets;
        // Stays empty if loading does not throw, and then both searches below fail, so wrongly
        // accepted content cannot pass.
        std::string error;
        try {
            assets.LoadDocuments({{"settings/layers", "", kLayers}, TerrainTemplate(c.Fields)});
        } catch (const ContentError& e) {
            error = e.what();
        }
        EXPECT_NE(error.find(c.Field), std::string::npos) << c.Fields << ": " << error;
        EXPECT_NE(error.find(c.What), std::string::npos) << c.Fields << ": " << error;
    }
}

}  // namespace
}  // namespace engine::terrain::test
