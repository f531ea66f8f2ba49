// Keeping terrain changes across runs through the kit: PersistAll, a fresh set-up, DeleteAllPersisted.

#include <algorithm>

#include "TerrainKitTestSupport.h"

namespace engine::terrain::test {
namespace {

using TerrainKitPersistence = TerrainKitFixture;

// Digs, paints and queues a stroke, persists, then rebuilds the terrain from a new object to see
// that all three come back.
TEST_F(TerrainKitPersistence, ChangesSurviveInAFreshSetupUntilDeleted) {
    kit->SetupTerrain(*terrain);
    ASSERT_TRUE(kit->ModifyImmediate(terrain, Stroke({4, 2, 4}, 1.0f)));
    Modification paint = Stroke({2, 2, 2}, 0.75f, BrushShape::Sphere, ActionType::Paint);
    // A layer other than 0, because untouched ground is all 0 and would hide a loss of the
    // materials.
    paint.TextureIndex = 2;
    ASSERT_TRUE(kit->ModifyImmediate(terrain, paint));
    // Still queued when the game persists: applied first, not lost.
    int called = 0;
    kit->ModifyBuffered(terrain, Stroke({6, 2, 6}, 0.5f), [&] { ++called; });
    // Taken before the queued stroke lands; the difference after PersistAll proves that the stroke
    // was applied.
    const std::vector<int> densities = Densities(*terrain->Voxels());
    ASSERT_TRUE(kit->PersistAll());
    EXPECT_EQ(called, 1);
    EXPECT_NE(Densities(*terrain->Voxels()), densities);
    const std::vector<int> persisted = Densities(*terrain->Voxels());
    const std::vector<int> materials = Materials(*terrain->Voxels());
    EXPECT_TRUE(std::filesystem::exists(dataFolder + "/Terrain/kit_level.terrain"));

    // A later run: a new scene object with the same Id, set up by the kit.
    scene().Destroy(terrain->GetObject());
    // The old terrain must be gone before another one with the same Id is made.
    scene().FlushDestroyed();
    Terrain& again = MakeTerrain("Ground", "kit_level");
    // Nothing has touched the new object, so its changes can only come from the file.
    kit->SetupTerrain(again);
    EXPECT_EQ(Densities(*again.Voxels()), persisted);
    EXPECT_EQ(Materials(*again.Voxels()), materials);
    EXPECT_NEAR(ProbeHeight(4, 4), 1.0f, 0.05f);

    ASSERT_TRUE(kit->DeleteAllPersisted());
    EXPECT_FALSE(std::filesystem::exists(dataFolder + "/Terrain/kit_level.terrain"));
    EXPECT_NEAR(ProbeHeight(4, 4), 1.0f, 0.05f);  // the terrain in memory keeps its changes
    // With the file gone, set-up builds the authored ground again: height 2 and material 0
    // everywhere.
    kit->SetupTerrain(again);
    EXPECT_NEAR(ProbeHeight(4, 4), 2.0f, 0.02f);
    EXPECT_EQ(Materials(*again.Voxels()), std::vector<int>(materials.size(), 0));
}

TEST_F(TerrainKitPersistence, EveryTerrainIsPersistedUnderItsIdAndOneWithoutAnIdIsSkipped) {
    Terrain& second = MakeTerrain("Second", "kit_second", {20, 0, 0});
    Terrain& unnamed = MakeTerrain("Unnamed", "", {40, 0, 0});
    kit->SetupTerrain(*terrain);
    kit->SetupTerrain(second);
    const uint64_t mark = LogMark();
    kit->SetupTerrain(unnamed);
    // A level's fresh ground has no Id on purpose: the kit says its changes will not be kept, as news.
    EXPECT_TRUE(ProblemsSince(mark).empty());
    std::vector<LogRecord> lines;
    engine.LogMemory().Read(mark, lines);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const LogRecord& r) {
        return r.Level == LogLevel::Info &&
               r.Text.find("has no Id, so its changes are not kept") != std::string::npos;
    }));
    for (Terrain* t : {terrain, &second, &unnamed}) {
        const glm::vec3 at = t->GetTransform().Position() + glm::vec3(4, 2, 4);
        ASSERT_TRUE(kit->ModifyImmediate(t, Stroke(at, 1.0f)));
    }
    ASSERT_TRUE(kit->PersistAll());
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder + "/Terrain")) {
        files.push_back(entry.path().filename().string());
    }
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"kit_level.terrain", "kit_second.terrain"}));

    ASSERT_TRUE(kit->DeleteAllPersisted());
    EXPECT_TRUE(std::filesystem::is_empty(dataFolder + "/Terrain"));
}

}  // namespace
}  // namespace engine::terrain::test
