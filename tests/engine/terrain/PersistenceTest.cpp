// Saving the dug state of a terrain and loading it again; files from other terrains and damaged files.

#include "TerrainTestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace engine::terrain::test {
namespace {

namespace fs = std::filesystem;

// Each test starts from a terrain that has been dug twice and painted once, saves it into a folder
// of its own, and then sets up further terrains from that folder to compare their voxels with the
// original or with untouched ground. Refusals are checked in two ways: the voxels must equal the
// authored ones, and a message of the right level must have arrived. Terrains given the fixture's
// sink write into one shared log, so a test clears it before a step whose messages must be told
// from earlier ones.
class VoxelTerrainPersistence : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per case and process: two checkouts may run the suite at once.
        folder = ::testing::TempDir() + "terrain_persistence_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Process ids get reused, so a folder left by a run that died could carry the same name;
        // its files must not reach this case.
        fs::remove_all(folder);
        // The sink goes in before Setup, so that messages from setting up are recorded too.
        terrain.SetLogSink(Record());
        terrain.Setup();
        ASSERT_TRUE(terrain.Modify(Stroke({3.0f, 3.0f, 3.0f}, 1.0f)));
        ASSERT_TRUE(terrain.Modify(Stroke({8.0f, 2.0f, 7.0f}, 0.7f, BrushShape::Sphere)));
        Modification paint = Stroke({5.0f, 3.0f, 9.0f}, 1.0f, BrushShape::Sphere, ActionType::Paint);
        paint.TextureIndex = 3;
        ASSERT_TRUE(terrain.Modify(paint));
    }
    void TearDown() override { fs::remove_all(folder); }

    // The sink holds a pointer to the fixture, which outlives the terrains declared inside a test
    // body.
    VoxelTerrain::LogSink Record() {
        return [this](int level, const std::string& message) { log.push_back({level, message}); };
    }
    // The level must match exactly, the text only in part, so wording around the searched words
    // may change freely.
    bool Logged(int level, const std::string& part) const {
        for (const auto& [l, m] : log) {
            if (l == level && m.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    // Files are named after the terrain's Id, so this has to follow the Id that SmallDesc gives.
    std::string File() const { return folder + "/test_level.terrain"; }

    std::string folder;
    VoxelTerrain terrain{SmallDesc()};
    std::vector<std::pair<int, std::string>> log;
};

TEST_F(VoxelTerrainPersistence, RoundTripRestoresDensitiesAndMaterials) {
    ASSERT_TRUE(terrain.SaveModifiedChunks(folder));
    EXPECT_TRUE(fs::exists(File()));
    EXPECT_FALSE(fs::exists(File() + ".tmp"));
    // Only the touched chunks are written, run-length packed: far less than the raw voxels.
    EXPECT_LT(fs::file_size(File()), 48u * 16 * 48 / 4);

    VoxelTerrain loaded(SmallDesc());
    loaded.SetLogSink(Record());
    loaded.Setup(folder);
    EXPECT_EQ(Densities(loaded), Densities(terrain));
    EXPECT_EQ(Materials(loaded), Materials(terrain));
    EXPECT_TRUE(Logged(0, "loaded"));

    // A terrain set up without the folder is the authored ground again.
    VoxelTerrain authored(SmallDesc());
    authored.Setup();
    // Without this difference the comparisons above would also pass if neither the strokes nor the
    // file had any effect.
    EXPECT_NE(Densities(authored), Densities(terrain));
}

// The second save must hold the strokes from SetUp as well as the new one, since the loaded
// terrain is compared as a whole.
TEST_F(VoxelTerrainPersistence, SavingAgainReplacesTheFile) {
    ASSERT_TRUE(terrain.SaveModifiedChunks(folder));
    ASSERT_TRUE(terrain.Modify(Stroke({9.0f, 3.0f, 3.0f}, 1.0f)));
    ASSERT_TRUE(terrain.SaveModifiedChunks(folder));
    VoxelTerrain loaded(SmallDesc());
    loaded.SetLogSink(Record());
    loaded.Setup(folder);
    EXPECT_EQ(Densities(loaded), Densities(terrain));
}

TEST_F(VoxelTerrainPersistence, ChunksResetToTheirAuthoredStateAreNotSaved) {
    // The radius covers the whole field: 48 by 16 by 48 voxels of 0.25 are 12 by 4 by 12 units,
    // whose corners lie about 8.7 from the centre.
    Modification reset = Stroke({6.0f, 2.0f, 6.0f}, 20.0f, BrushShape::Sphere, ActionType::Reset);
    ASSERT_TRUE(terrain.Modify(reset));
    // SetUp left paint as well as holes, so texture 0 is painted over the same ball to bring the
    // top soil back.
    Modification unpaint = Stroke({6.0f, 2.0f, 6.0f}, 20.0f, BrushShape::Sphere, ActionType::Paint);
    unpaint.TextureIndex = 0;
    unpaint.OpacityIsTarget = true;
    ASSERT_TRUE(terrain.Modify(unpaint));
    // Having nothing to write still counts as a successful save.
    ASSERT_TRUE(terrain.SaveModifiedChunks(folder));
    EXPECT_TRUE(Logged(0, "saved 0 modified chunks"));
}

TEST_F(VoxelTerrainPersistence, IgnoresFilesOfOtherTerrainsAndDamagedFiles) {
    ASSERT_TRUE(terrain.SaveModifiedChunks(folder));
    std::vector<char> good;
    {
        // The inner scope closes the reader before the cases start overwriting the same file.
        std::ifstream in(File(), std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    auto write = [&](const std::vector<char>& bytes) {
        // Truncating keeps the tail of a longer earlier case out of a shorter one, and the stream
        // closes on return, so the bytes are on file before Setup reads them.
        std::ofstream out(File(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    };
    VoxelTerrain authored(SmallDesc());
    authored.Setup();
    const std::vector<int> authoredDensities = Densities(authored);

    struct Case {
        const char* Name;
        std::vector<char> Bytes;
        const char* Message;
    };
    std::vector<char> flipped = good;
    // Flipping one bit always changes the byte but leaves the file size as it was, so the length
    // alone cannot give this case away.
    flipped[flipped.size() / 2] ^= 0x40;
    std::vector<char> truncated(good.begin(), good.begin() + good.size() / 2);
    std::vector<char> garbage(good.size(), 'x');
    const Case cases[] = {
        {"a flipped byte", flipped, "damaged"},
        {"cut in half", truncated, "damaged"},
        {"not a terrain file", garbage, "damaged"},
        {"empty", {}, "size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        write(c.Bytes);
        // Several cases expect the same word, so a message left from the previous one would hide a
        // missing report.
        log.clear();
        VoxelTerrain loaded(SmallDesc());
        loaded.SetLogSink(Record());
        loaded.Setup(folder);
        EXPECT_EQ(Densities(loaded), authoredDensities);
        EXPECT_TRUE(Logged(2, c.Message)) << (log.empty() ? "" : log.back().second);
    }

    // Same file name, different terrain: another voxel size or another chunk size is refused.
    write(good);
    // The unary plus turns each lambda into a plain function pointer; two lambdas have different
    // types and could not share one list.
    for (auto change :
         {+[](TerrainDesc& d) { d.VoxelSize = 0.2f; }, +[](TerrainDesc& d) { d.ChunkSize = 16; }}) {
        TerrainDesc desc = SmallDesc();
        change(desc);
        log.clear();
        VoxelTerrain other(desc);
        other.SetLogSink(Record());
        other.Setup(folder);
        EXPECT_TRUE(Logged(2, "belongs to another terrain"));
        // The reference needs the changed description as well, because a different voxel size can
        // give different densities even on untouched ground.
        VoxelTerrain otherAuthored(desc);
        otherAuthored.Setup();
        EXPECT_EQ(Densities(other), Densities(otherAuthored));
    }
}

TEST_F(VoxelTerrainPersistence, DeleteAllPersistedRemovesTerrainFilesOnly) {
    ASSERT_TRUE(terrain.SaveModifiedChunks(folder));
    TerrainDesc second = SmallDesc();
    second.Id = "level_2";
    VoxelTerrain other(second);
    other.SetLogSink(Record());
    other.Setup();
    ASSERT_TRUE(other.Modify(Stroke({6.0f, 3.0f, 6.0f}, 1.0f)));
    ASSERT_TRUE(other.SaveModifiedChunks(folder));
    // The temporary stream closes at the end of the statement, so the note is complete before the
    // deletion runs.
    std::ofstream(folder + "/notes.txt") << "keep me";
    EXPECT_TRUE(fs::exists(folder + "/level_2.terrain"));

    EXPECT_TRUE(VoxelTerrain::DeleteAllPersisted(folder));
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_FALSE(fs::exists(folder + "/level_2.terrain"));
    EXPECT_TRUE(fs::exists(folder + "/notes.txt"));
    // A folder that does not exist counts as success, which lets callers clear one before anything
    // was saved there.
    EXPECT_TRUE(VoxelTerrain::DeleteAllPersisted(folder + "/missing"));

    VoxelTerrain loaded(SmallDesc());
    loaded.Setup(folder);
    VoxelTerrain authored(SmallDesc());
    authored.Setup();
    EXPECT_EQ(Densities(loaded), Densities(authored));
}

TEST_F(VoxelTerrainPersistence, RefusesAnIdThatCannotNameAFile) {
    // An empty name, a path leading upwards, a leading dot and a separator inside the name; Setup
    // accepts a call with each, and the refusal is expected from the save.
    for (const char* id : {"", "../escape", ".hidden", "a/b"}) {
        TerrainDesc desc = SmallDesc();
        desc.Id = id;
        VoxelTerrain bad(desc);
        log.clear();
        bad.SetLogSink(Record());
        bad.Setup();
        EXPECT_FALSE(bad.SaveModifiedChunks(folder)) << id;
        EXPECT_TRUE(Logged(2, "cannot name a file")) << id;
    }
}

}  // namespace
}  // namespace engine::terrain::test
