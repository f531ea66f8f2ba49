#pragma once
// A real engine with a terrain kit, one small terrain and a private data folder, shared by the kit tests.

#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "TerrainTestSupport.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Storage.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainRaycastCollider.h"
#include "support/EngineModules.h"

namespace engine::terrain::test {

inline constexpr int kGroundLayer = 9;
inline constexpr int kUndergroundLayer = 10;
inline constexpr int kItemsLayer = 11;
inline constexpr uint32_t kGroundMask = 1u << kGroundLayer;
inline constexpr uint32_t kUndergroundMask = 1u << kUndergroundLayer;
inline constexpr uint32_t kItemsMask = 1u << kItemsLayer;
inline constexpr double kFrame = 1.0 / 60.0;

class TerrainKitFixture : public ::testing::Test {
protected:
    TerrainKitFixture() {
        static std::atomic<int> counter{0};
        dataFolder =
            (std::filesystem::temp_directory_path() /
             ("spadework_terrainkit_" + std::to_string(::getpid()) + "_" + std::to_string(counter++)))
                .string();
        std::filesystem::remove_all(dataFolder);
        previousDataFolder = Storage::DataFolder();
        Storage::SetDataFolder(dataFolder);
        kit = &scene().CreateObject("TerrainKit").AddComponent<TerrainKitRuntime>();
        terrain = &MakeTerrain("Ground", "kit_level");
    }
    ~TerrainKitFixture() override {
        Storage::SetDataFolder(previousDataFolder);
        std::error_code ec;
        std::filesystem::remove_all(dataFolder, ec);
    }

    Scene& scene() { return engine.GetScene(); }

    /// 8 x 4 x 8 units at 0.25 (32 x 16 x 32 voxels in chunks of 8), flat ground 2 units above the object,
    /// collider on the Ground layer and seen by Underground ray casts too.
    Terrain& MakeTerrain(const std::string& name, const std::string& id, glm::vec3 origin = glm::vec3(0.0f)) {
        SceneObject& object = scene().CreateObject(name);
        object.GetTransform().SetPosition(origin);
        Terrain& t = object.AddComponent<Terrain>();
        t.ExtentX = t.ExtentZ = 8;
        t.Depth = 4;
        t.VoxelSize = 0.25f;
        t.SurfaceHeight = 2;
        t.ChunkSize = 8;
        t.Id = id;
        t.Layer.Index = kGroundLayer;
        t.ExtraRaycastLayers.Value = kUndergroundMask;
        return t;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.Frame(kFrame);
        }
    }

    /// Ground height under (x, z) from a physics probe straight down; -1 when nothing is hit.
    float ProbeHeight(float x, float z, uint32_t mask = kGroundMask) {
        RaycastHit hit;
        if (!engine.Physics().Raycast({x, 10.0f, z}, {0.0f, -1.0f, 0.0f}, 20.0f, mask, hit)) {
            return -1.0f;
        }
        return hit.Point.y;
    }

    /// Log lines at warning level or above written since `after` (a value from LogMark()).
    std::vector<LogRecord> ProblemsSince(uint64_t after) {
        std::vector<LogRecord> lines, problems;
        engine.LogMemory().Read(after, lines);
        for (const LogRecord& r : lines) {
            if (r.Level != LogLevel::Info) {
                problems.push_back(r);
            }
        }
        return problems;
    }
    uint64_t LogMark() {
        std::vector<LogRecord> lines;
        return engine.LogMemory().Read(UINT64_MAX, lines);
    }

    testing_support::ModularEngine engine;
    std::string dataFolder, previousDataFolder;
    TerrainKitRuntime* kit = nullptr;
    Terrain* terrain = nullptr;
};

}  // namespace engine::terrain::test
