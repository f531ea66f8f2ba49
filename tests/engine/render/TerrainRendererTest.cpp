/*
 * Checks that a terrain's voxel chunks are copied into drawable meshes when they change, and that
 * the drawn picture shows the terrain's colours, slopes, holes and fades. Data runs from the kit,
 * which builds or carves the voxels, through an engine frame, in which the renderer copies changed
 * chunks, to an offscreen render read back as pixels. A scene therefore needs SetupTerrain and
 * then a Frame before there is anything to draw. The sync and colour tests compare versions,
 * counts and material values without drawing, while the drawing tests measure averages and spreads
 * of pixels rather than exact images.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "OffscreenRenderer.h"
#include "engine/render/TerrainRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/terrain/Terrain.h"
#include "support/EngineModules.h"

namespace engine {
namespace {

using terrain::ActionType;
using terrain::BrushShape;
using terrain::Modification;
using terrain::Terrain;
using terrain::TerrainKitRuntime;

// An engine with a terrain kit and an 8 × 8 m patch of ground 2 m deep in chunks of 8 voxels, drawn by a
// terrain renderer on the same object.
struct TerrainScene {
    // Owns the scene the three pointers below point into, so they are borrowed and must not be
    // used once this member is gone.
    testing_support::ModularEngine engine;
    TerrainKitRuntime* kit = nullptr;
    Terrain* ground = nullptr;
    TerrainRenderer* drawer = nullptr;

    // Fills in the fields but builds no voxels: a test calls SetupTerrain itself, after setting
    // the colours, shapes or position it is about. A side of 8 m at 0.25 m per voxel is 32 voxels,
    // so chunks of 8 split each horizontal side into four, each 2 m wide.
    TerrainScene() {
        Scene& scene = engine.GetScene();
        kit = &scene.CreateObject("TerrainKit").AddComponent<TerrainKitRuntime>();
        SceneObject& object = scene.CreateObject("Ground");
        ground = &object.AddComponent<Terrain>();
        ground->ExtentX = ground->ExtentZ = 8;
        ground->Depth = 4;
        ground->VoxelSize = 0.25f;
        ground->SurfaceHeight = 2;
        ground->ChunkSize = 8;
        drawer = &object.AddComponent<TerrainRenderer>();
    }
    void Frame() { engine.Frame(1.0 / 60.0); }
    // Snapshot of the renderer's copies, one version per chunk in index order. Comparing two
    // snapshots tells which chunks were uploaded in between, which the single upload counter
    // cannot.
    std::vector<uint64_t> MeshVersions() const {
        std::vector<uint64_t> v;
        for (int i = 0; i < drawer->ChunkCount(); ++i) {
            v.push_back(drawer->ChunkMesh(i)->Version());
        }
        return v;
    }
    // The same snapshot on the terrain's side. Both lists are indexed by chunk, so entry i here
    // belongs to entry i of MeshVersions. Call it after SetupTerrain, since it reads the voxels
    // straight away.
    std::vector<uint32_t> VoxelVersions() const {
        std::vector<uint32_t> v;
        for (int i = 0; i < ground->Voxels()->ChunkCount(); ++i) {
            v.push_back(ground->Voxels()->Mesh(i).Version);
        }
        return v;
    }
    // Only describes a spherical hole; nothing changes until the result is handed to the kit's
    // ModifyImmediate or ModifyBuffered.
    Modification Dig(glm::vec3 point, float size) const {
        Modification m;
        m.Point = point;
        m.Size = size;
        m.Brush = BrushShape::Sphere;
        m.Action = ActionType::Dig;
        return m;
    }
};

TEST(TerrainRendererSync, FollowsTheChunksTheTerrainRemeshes) {
    TerrainScene s;
    // A frame with a terrain that is not set up yet must pass quietly and leave the renderer with
    // no chunks.
    s.Frame();
    EXPECT_EQ(s.drawer->ChunkCount(), 0) << "nothing to draw before set-up";

    s.kit->SetupTerrain(*s.ground);
    s.Frame();
    int chunks = s.ground->Voxels()->ChunkCount();
    // A later check wants a carve to touch some chunks but not all, which needs a ground of more
    // than a few chunks.
    ASSERT_GT(chunks, 4);
    ASSERT_EQ(s.drawer->ChunkCount(), chunks);
    EXPECT_EQ(s.drawer->UploadCount(), static_cast<uint64_t>(chunks)) << "every chunk on first sight";
    for (int i = 0; i < chunks; ++i) {
        // Index i means the same chunk on both sides. Positions and weights are compared by length
        // and the indices by value, so a copy taken from the wrong chunk is likely to show.
        const terrain::ChunkMesh& source = s.ground->Voxels()->Mesh(i);
        const MeshData& copy = s.drawer->ChunkMesh(i)->Data();
        EXPECT_EQ(copy.Positions.size(), source.Positions.size()) << i;
        EXPECT_EQ(copy.Weights.size(), source.Weights.size()) << i;
        EXPECT_EQ(copy.Indices, source.Indices) << i;
    }

    s.Frame();
    EXPECT_EQ(s.drawer->UploadCount(), static_cast<uint64_t>(chunks)) << "an unchanged ground copies nothing";

    // A carve re-uploads exactly the chunks it remeshed.
    std::vector<uint64_t> meshesBefore = s.MeshVersions();
    std::vector<uint32_t> voxelsBefore = s.VoxelVersions();
    // ModifyImmediate carves during the call, so the voxel versions move at once, but the
    // renderer's copies follow only in the next frame. Both "before" snapshots must be taken ahead
    // of this line.
    ASSERT_TRUE(s.kit->ModifyImmediate(s.ground, s.Dig({2.0f, 2.0f, 2.0f}, 0.6f)));
    s.Frame();
    std::vector<uint64_t> meshesAfter = s.MeshVersions();
    std::vector<uint32_t> voxelsAfter = s.VoxelVersions();
    int remeshed = 0;
    for (int i = 0; i < chunks; ++i) {
        bool terrainChanged = voxelsAfter[i] != voxelsBefore[i];
        bool uploaded = meshesAfter[i] != meshesBefore[i];
        EXPECT_EQ(uploaded, terrainChanged) << "chunk " << i;
        // The subtraction is unsigned, so a version that went backwards would wrap to a huge
        // number and fail here too.
        EXPECT_LE(meshesAfter[i] - meshesBefore[i], 1u) << "chunk " << i << " copied once";
        remeshed += terrainChanged ? 1 : 0;
    }
    EXPECT_GT(remeshed, 0);
    EXPECT_LT(remeshed, chunks) << "a small hole stays within a few chunks";
    // The counter runs on from the first upload: with 16 chunks and 4 remeshed it would read 20,
    // not 4.
    EXPECT_EQ(s.drawer->UploadCount(), static_cast<uint64_t>(chunks + remeshed));

    // Set up again: everything once more.
    uint64_t before = s.drawer->UploadCount();
    s.kit->SetupTerrain(*s.ground);
    s.Frame();
    EXPECT_EQ(s.drawer->UploadCount(), before + static_cast<uint64_t>(chunks));
}

TEST(TerrainRendererSync, BufferedStrokeShowsInTheFrameItIsCarved) {
    TerrainScene s;
    s.kit->SetupTerrain(*s.ground);
    s.Frame();
    // The first frame has already uploaded the whole ground, so any rise above this number comes
    // from the stroke.
    uint64_t before = s.drawer->UploadCount();
    // A buffered stroke is only queued here and answers with a non-zero number when accepted. One
    // frame then has to both carve and copy; if the renderer copied before the kit's late update,
    // the hole would show a frame late and the index comparison below would fail.
    ASSERT_NE(s.kit->ModifyBuffered(s.ground, s.Dig({6.0f, 2.0f, 6.0f}, 0.8f)), 0u);
    s.Frame();  // the kit carves in its late update; the copy follows after it
    EXPECT_GT(s.drawer->UploadCount(), before);
    for (int i = 0; i < s.drawer->ChunkCount(); ++i) {
        EXPECT_EQ(s.drawer->ChunkMesh(i)->Data().Indices, s.ground->Voxels()->Mesh(i).Indices) << i;
    }
}

TEST(TerrainRendererSync, SecondRendererOnADifferentObjectSeesNothing) {
    TerrainScene s;
    // This object has no Terrain beside the renderer, so the renderer must stay empty instead of
    // picking up the ground elsewhere in the scene. Asking it for chunk 0 gives null, so callers
    // have to stay below ChunkCount.
    TerrainRenderer& stray = s.engine.GetScene().CreateObject("Stray").AddComponent<TerrainRenderer>();
    s.kit->SetupTerrain(*s.ground);
    s.Frame();
    EXPECT_EQ(stray.ChunkCount(), 0);
    EXPECT_EQ(stray.ChunkMesh(0), nullptr);
}

// The terrain's authored colours replace the material's in the renderer's own copy of it; everything else
// (and every colour the terrain leaves clear) stays the material's, and a terrain without colours draws with
// the material itself.
TEST(TerrainRendererColors, TheTerrainsColorsReplaceTheMaterialsInACopy) {
    TerrainScene s;
    Material shared("terrain");
    // Two values to tell apart later: TextureScale is never set by the terrain and must come
    // through, while Tint1 is one the terrain could replace but leaves clear.
    shared.SetFloat("TextureScale", 0.9f);
    shared.SetColor("Tint1", Color::FromHex(0x112233));
    s.drawer->MaterialAsset = AssetRef<Material>("materials/level", &shared);
    s.kit->SetupTerrain(*s.ground);
    s.Frame();
    EXPECT_EQ(s.drawer->GetMaterial(), &shared) << "no colours authored: the material itself";

    // The position in the list picks the tint: layer 0 sets Tint0 and layer 1 would set Tint1. An
    // alpha of zero means "not authored", so the second layer leaves the material's 0x112233 in
    // place.
    s.ground->TextureLayers = {{"Soil", Color::FromHex(0xC8A070)}, {"Trench", Color(0, 0, 0, 0)}};
    // With the flag set, the last two hex digits are the alpha: 0x5A4038 as the colour and 0xC0 as
    // its alpha.
    s.ground->DeepColor = Color::FromHex(0x5A4038C0, true);
    s.Frame();
    const Material* colored = s.drawer->GetMaterial();
    ASSERT_NE(colored, nullptr);
    ASSERT_NE(colored, &shared);
    EXPECT_EQ(colored->GetColor("Tint0"), Color::FromHex(0xC8A070));
    EXPECT_EQ(colored->GetColor("Tint1"), Color::FromHex(0x112233)) << "a clear tint keeps the material's";
    EXPECT_EQ(colored->GetColor("DeepColor"), Color::FromHex(0x5A4038C0, true));
    EXPECT_FLOAT_EQ(colored->GetFloat("TextureScale"), 0.9f);

    // The copy already exists at this point, so this shows it is brought up to date each frame and
    // not frozen when the colours were first applied. GetMaterial is asked again rather than
    // reusing the earlier pointer.
    shared.SetFloat("TextureScale", 0.5f);
    s.Frame();
    EXPECT_FLOAT_EQ(s.drawer->GetMaterial()->GetFloat("TextureScale"), 0.5f)
        << "the shared material's changes show";

    // With colours authored but no material assigned, the copy still needs something to start
    // from, which is the default terrain material.
    s.drawer->MaterialAsset = {};
    s.Frame();
    ASSERT_NE(s.drawer->GetMaterial(), nullptr);
    EXPECT_EQ(s.drawer->GetMaterial()->ShaderName(), "terrain");
    EXPECT_EQ(s.drawer->GetMaterial()->Cull, CullMode::Off) << "over the default terrain material";

    // With neither colours nor a material there is nothing to hold, so GetMaterial is null. That
    // does not stop drawing: the warm soil case further down renders in just this state.
    s.ground->TextureLayers.clear();
    s.ground->DeepColor = Color(0, 0, 0, 0);
    s.Frame();
    EXPECT_EQ(s.drawer->GetMaterial(), nullptr);
}

// Adds the terrain view to the offscreen fixture, which supplies the renderer, the picture size
// and the pixel helpers used below.
class TerrainDrawTest : public testing::OffscreenRenderTest {
protected:
    // The ground's mean colour over the middle of the picture, seen from above.
    glm::vec3 MeanGroundColor(TerrainScene& s) {
        SceneObject& cam = s.engine.GetScene().CreateObject("Camera");
        const glm::vec3 origin = s.ground->GetTransform().Position();
        // Placed relative to the ground's own position, so the picture is framed alike at any
        // height and two cases differ in colour alone. The camera stands 1.5 m to one side of its
        // target, so it does not look straight down, where a vertical up direction would leave its
        // roll undefined.
        cam.GetTransform().SetPosition(origin + glm::vec3(4.0f, 8.0f, 2.5f));
        cam.GetTransform().LookAt(origin + glm::vec3(4.0f, 2.0f, 4.0f));
        // Black adds nothing to any channel, so a gap in the ground would darken the mean but not
        // shift its hue.
        cam.AddComponent<Camera>().ClearColor = Color::FromHex(0x000000);
        renderer->Render(s.engine.GetScene());
        Image frame = renderer->ReadFrame();
        glm::vec3 sum(0.0f);
        int count = 0;
        // Samples the middle half of the width and height, every second pixel each way, which
        // keeps the patch's edges and the background out of the mean.
        for (int y = kHeight / 4; y < 3 * kHeight / 4; y += 2) {
            for (int x = kWidth / 4; x < 3 * kWidth / 4; x += 2) {
                sum += glm::vec3(Pixel(frame, x, y));
                ++count;
            }
        }
        return sum / static_cast<float>(count);
    }
};

// A level's colours reach the picture: a blue top soil draws blue ground where the default is warm soil,
// and deep ground takes the terrain's deep colour.
TEST_F(TerrainDrawTest, ALevelsColorsReachThePicture) {
    struct Case {
        const char* Name;
        float ObjectY;  // the surface lies 2 above it; ground below -0.5 starts to count as deep
        std::vector<terrain::TerrainTextureLayer> Layers;
        Color Deep;
        bool (*Looks)(glm::vec3 rgb);  // red, green, blue in 0..255
    };
    // The surface height follows from ObjectY: 0 puts it at 2, well above the deep limit, while -8
    // puts it at -6, well below it. Each check asks for a lead of 10 or 20 out of 255 in one
    // channel instead of an exact colour, which leaves room for lighting and texture. The lambdas
    // capture nothing, so they fit a plain function pointer.
    const Case cases[] = {
        {"DefaultSoilIsWarm", 0, {}, Color(0, 0, 0, 0), [](glm::vec3 c) { return c.x > c.z + 20; }},
        {"BlueTopSoil",
         0,
         {{"Soil", Color::FromHex(0x3050FF)}},
         Color(0, 0, 0, 0),
         [](glm::vec3 c) { return c.z > c.x + 20; }},
        {"GreenDeepGround",
         -8,
         {},
         Color::FromHex(0x00FF00FF, true),
         [](glm::vec3 c) { return c.y > c.x + 10 && c.y > c.z + 10; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh engine for each case keeps colours, cameras and uploaded chunks from carrying
        // over. Position and colours are set before SetupTerrain and the frame.
        TerrainScene s;
        s.ground->GetTransform().SetPosition({0, c.ObjectY, 0});
        s.ground->TextureLayers = c.Layers;
        s.ground->DeepColor = c.Deep;
        s.kit->SetupTerrain(*s.ground);
        s.Frame();
        const glm::vec3 rgb = MeanGroundColor(s);
        EXPECT_TRUE(c.Looks(rgb)) << rgb.x << ", " << rgb.y << ", " << rgb.z;
    }
}

// The terrain material's Relief shades slopes by how they face the sun: a hill shows a wider spread of shades
// with it than without, while level ground keeps its colour.
TEST_F(TerrainDrawTest, ReliefShadesSlopesAndLeavesLevelGroundAlone) {
    // Luma of 8 x 8 pixel blocks over the middle of the picture.
    auto blocks = [&](const Image& frame) {
        std::vector<int> out;
        // Only whole blocks are taken, so each sum has exactly 64 pixels. Averaging smooths out
        // the fine grain of the texture and leaves the broad shading that relief changes.
        for (int by = kHeight / 4; by + 8 <= 3 * kHeight / 4; by += 8) {
            for (int bx = kWidth / 4; bx + 8 <= 3 * kWidth / 4; bx += 8) {
                int sum = 0;
                for (int y = by; y < by + 8; ++y) {
                    for (int x = bx; x < bx + 8; ++x) {
                        sum += Luma(Pixel(frame, x, y));
                    }
                }
                out.push_back(sum / 64);
            }
        }
        return out;
    };
    // Builds, draws and drops a whole scene for one combination. The camera is the same each time,
    // so block i covers the same part of the picture in every result and can be compared directly.
    auto draw = [&](bool hill, float relief) {
        TerrainScene s;
        if (hill) {
            terrain::TerrainShape shape;
            shape.Center = {4, 4};
            shape.Radius = 2.5f;
            shape.Height = 1.2f;
            s.ground->Shapes = {shape};
        }
        Material material("terrain");
        // Set by hand because this material replaces the default terrain material, which has
        // culling off as well.
        material.Cull = CullMode::Off;
        material.SetFloat("Relief", relief);
        s.drawer->MaterialAsset = AssetRef<Material>("materials/ground", &material);
        s.kit->SetupTerrain(*s.ground);
        s.Frame();
        SceneObject& cam = s.engine.GetScene().CreateObject("Camera");
        cam.GetTransform().SetPosition({4.0f, 9.0f, 1.0f});
        cam.GetTransform().LookAt({4.0f, 2.0f, 4.0f});
        cam.AddComponent<Camera>().ClearColor = Color::FromHex(0x000000);
        renderer->Render(s.engine.GetScene());
        return blocks(renderer->ReadFrame());
    };
    // Difference between the brightest and darkest block: {90, 120, 100} gives 30. The list must
    // not be empty, since the end iterator would be dereferenced.
    auto spread = [](const std::vector<int>& v) {
        return *std::max_element(v.begin(), v.end()) - *std::min_element(v.begin(), v.end());
    };

    const std::vector<int> levelWithout = draw(false, 0), levelWith = draw(false, 1);
    ASSERT_EQ(levelWithout.size(), levelWith.size());
    for (size_t i = 0; i < levelWith.size(); ++i) {
        // Allows for rounding and slight differences in shading, while a relief that darkened flat
        // ground as a whole would exceed it.
        EXPECT_NEAR(levelWith[i], levelWithout[i], 3) << "block " << i;
    }
    // The margin is on the spread, not the brightness: if the hill spans 10 without relief, it
    // must span at least 26 with it.
    const int without = spread(draw(true, 0)), with = spread(draw(true, 1));
    EXPECT_GT(with, without + 15) << "shades over the hill: " << without << " without relief, " << with
                                  << " with";
}

TEST_F(TerrainDrawTest, PatchDrawsShadedGroundAndCountsItsChunks) {
    TerrainScene s;
    s.kit->SetupTerrain(*s.ground);
    // The hole gives the picture steep walls beside flat ground, which the count of shades below
    // relies on.
    s.kit->ModifyImmediate(s.ground, s.Dig({4.0f, 2.0f, 4.0f}, 1.5f));
    s.Frame();
    Color clear = Color::FromHex(0x203040);
    SceneObject& cam = s.engine.GetScene().CreateObject("Camera");
    cam.GetTransform().SetPosition({4.0f, 9.0f, -1.5f});
    cam.GetTransform().LookAt({4.0f, 1.5f, 4.0f});
    Camera& camera = cam.AddComponent<Camera>();
    camera.ClearColor = clear;
    renderer->Render(s.engine.GetScene());
    Image frame = renderer->ReadFrame();
    const FrameStats& stats = renderer->Stats();
    EXPECT_GT(stats.TerrainChunks, 0);
    EXPECT_EQ(stats.Objects, 0) << "chunks are not counted as objects";
    EXPECT_GT(stats.Triangles, 1000);

    int ground = 0;
    std::set<int> shades;
    for (int y = 0; y < kHeight; y += 2) {
        for (int x = 0; x < kWidth; x += 2) {
            glm::ivec4 p = Pixel(frame, x, y);
            if (!Near(p, Bytes(clear), 3)) {
                ++ground;
                // Luma is grouped in steps of 8, so 100 and 103 count as one shade and 104 as the
                // next. This keeps tiny variations from passing as real shading.
                shades.insert(Luma(p) / 8);
            }
        }
    }
    // Matches the grid above, which visits every second pixel both ways.
    int samples = (kWidth / 2) * (kHeight / 2);
    EXPECT_GT(ground, samples / 3) << "the ground fills much of the view";
    EXPECT_GE(shades.size(), 5u) << "lit ground, hole walls and texture are not one flat colour";

    // Hidden or out of view: nothing drawn.
    s.drawer->Visible = false;
    renderer->Render(s.engine.GetScene());
    EXPECT_EQ(renderer->Stats().TerrainChunks, 0);
    s.drawer->Visible = true;
    cam.GetTransform().SetPosition({4.0f, 9.0f, -40.0f});
    // The ground now lies wholly behind the camera. The culled count must rise here, which tells
    // "tested and rejected" apart from "never looked at".
    cam.GetTransform().LookAt({4.0f, 9.0f, -80.0f});
    renderer->Render(s.engine.GetScene());
    EXPECT_EQ(renderer->Stats().TerrainChunks, 0);
    EXPECT_GT(renderer->Stats().TerrainCulled, 0);
}

// A fade animated on the terrain renderer's colour draws the ground see-through, as it does a mesh.
TEST_F(TerrainDrawTest, FadedGroundShowsWhatLiesBehind) {
    TerrainScene s;
    s.kit->SetupTerrain(*s.ground);
    s.Frame();
    Color clear = Color::FromHex(0x203040);
    SceneObject& cam = s.engine.GetScene().CreateObject("Camera");
    cam.GetTransform().SetPosition({4.0f, 9.0f, -1.5f});
    cam.GetTransform().LookAt({4.0f, 1.5f, 4.0f});
    cam.AddComponent<Camera>().ClearColor = clear;
    // How far the ground's pixels lie from the clear colour, summed over a grid.
    auto awayFromClear = [&] {
        // Renders afresh on each call, so the same lambda measures the ground before and after the
        // fade.
        renderer->Render(s.engine.GetScene());
        Image frame = renderer->ReadFrame();
        int sum = 0;
        for (int y = 0; y < kHeight; y += 4) {
            for (int x = 0; x < kWidth; x += 4) {
                // Absolute differences, because ground darker than the background in one channel
                // would otherwise cancel ground brighter in another.
                glm::ivec4 d = glm::abs(Pixel(frame, x, y) - Bytes(clear));
                sum += d.x + d.y + d.z;
            }
        }
        return sum;
    };
    int opaque = awayFromClear();
    ASSERT_GT(opaque, 0);
    // Goes through the interface an animation would use, not through the renderer's own type.
    IColorTarget& target = *s.drawer;
    target.SetAnimatedColor({1, 1, 1, 0.3f});
    int faded = awayFromClear();
    EXPECT_GT(renderer->Stats().TerrainChunks, 0);
    EXPECT_GT(faded, 0);
    // With ordinary blending at alpha 0.3, each pixel keeps about 0.3 of its distance from the
    // background, so 1000 would fall to about 300. The limit of three quarters is loose, and the
    // check for more than zero rules out ground that vanished altogether.
    EXPECT_LT(faded, opaque * 3 / 4) << "the clear colour shows through the faded ground";
}

}  // namespace
}  // namespace engine
