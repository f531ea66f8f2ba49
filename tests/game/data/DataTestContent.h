/*
 * Lets data tests run the real data classes without content files on disk. The JSON texts refer to
 * one another by document id; TestDocuments gathers them, and Hub loads them into its own asset
 * database and hands the static, balance and player assets to a SharedData component in its own
 * scene. TempDataFolder redirects storage for the whole process, so it has to exist before
 * anything reads or writes a save. Hubs used under the same folder share one save file.
 */
#pragma once
// A small configuration for the data tests, a throwaway save folder, and a log catcher.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Storage.h"
#include "game/data/BalanceData.h"
#include "game/data/PlayerData.h"
#include "game/data/RuntimeData.h"
#include "game/data/SharedData.h"
#include "game/data/StaticData.h"

namespace game::testing {

/// A fresh persistent data folder for one test, removed afterwards.
class TempDataFolder {
public:
    TempDataFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "spadework-data-XXXXXX").string();
        // mkdtemp writes the chosen letters over the six X in place, so the pattern must be a
        // writable string. Each instance gets a folder of its own.
        _path = mkdtemp(pattern.data());
        engine::Storage::SetDataFolder(_path);
    }
    ~TempDataFolder() {
        std::error_code ec;
        // The error_code form reports a failed removal instead of throwing, since an exception
        // leaving a destructor would end the program.
        std::filesystem::remove_all(_path, ec);
    }
    const std::string& Path() const { return _path; }
    std::string SaveFolder() const { return _path + "/SaveData"; }
    std::string SaveFile() const { return SaveFolder() + "/Data.PlayerData.json"; }
    /// File names in the save folder, sorted.
    std::vector<std::string> SaveFolderFiles() const {
        std::vector<std::string> names;
        std::error_code ec;
        // With the error_code a folder that does not exist gives an empty list rather than an
        // exception.
        for (const auto& entry : std::filesystem::directory_iterator(SaveFolder(), ec)) {
            names.push_back(entry.path().filename().string());
        }
        // Directory order is unspecified. Sorting also puts "Data.PlayerData.json" before any name
        // that merely extends it, which the damaged-save tests rely on.
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string _path;
};

/// Collects the log lines written while it exists.
class LogCatcher {
public:
    // The sink is shared: the log writes to it, while the catcher keeps its own handle to read
    // from and to name it on removal.
    LogCatcher() : _sink(std::make_shared<engine::MemoryLogSink>()) { engine::Log::AddSink(_sink); }
    ~LogCatcher() { engine::Log::RemoveSink(_sink.get()); }
    std::vector<engine::LogRecord> Lines() const {
        std::vector<engine::LogRecord> out;
        // Starts again from 0 on every call, not from where the last call ended, so asking twice
        // does not lose lines.
        _sink->Read(0, out);
        return out;
    }
    std::vector<std::string> Lines(engine::LogLevel level) const {
        std::vector<std::string> out;
        for (const auto& record : Lines()) {
            if (record.Level == level) {
                out.push_back(record.Text);
            }
        }
        return out;
    }

private:
    std::shared_ptr<engine::MemoryLogSink> _sink;
};

// The masks in kStatic use these layer names, so a rename here has to be made there too.
inline const char* kLayers =
    R"({"type": "LayerSettings", "Layers": {"0": "Default", "8": "Player", "9": "Ground",
    "10": "Underground", "11": "Items", "13": "Blocks"}})";
// The save tests expect StartMoney as the Currency of a fresh start.
inline const char* kBalance = R"({"type": "BalanceData", "StartMoney": 150, "ScanTime": 2})";
inline const char* kShovel = R"({"type": "ShovelData", "Id": "shovel", "LevelBaseCoef": 10,
    "LevelMultiCoef": 1.5, "ShovelSize": [1, 3], "ShovelMaxLevel": 4})";
// An empty root is enough, since items and levels just need a Prefab id that resolves.
inline const char* kItemTemplate = R"({"type": "Template", "root": {"name": "Item"}})";
inline const char* kLevelTemplate = R"({"type": "Template", "root": {"name": "Level"}})";
inline const char* kBone = R"({"type": "ItemData", "Id": "bone", "Prefab": "templates/item", "Group": "Small",
    "Points": 10})";
inline const char* kSkull =
    R"({"type": "ItemData", "Id": "skull", "Prefab": "templates/item", "Group": "Medium",
    "Points": 25})";
inline const char* kCoin = R"({"type": "ItemData", "Id": "coin", "Prefab": "templates/item", "Group": "Small",
    "Points": 5})";
inline const char* kChest = R"({"type": "ItemData", "Id": "chest", "Prefab": "templates/item", "Group": "Big",
    "Points": 50})";
// NeededItems refers to a document by id, and RewardBoosters uses the two-list form of a table.
inline const char* kLevel1 = R"({"type": "LevelData", "Id": 1, "Prefab": "templates/level", "TimeInSec": 90,
    "RewardCoins": 200, "NeededItems": [{"ItemData": "items/bone", "Amount": 3}],
    "RewardBoosters": {"keyData": ["Dynamite"], "valueData": [1]}})";
inline const char* kLevel2 = R"({"type": "LevelData", "Id": 2, "Prefab": "templates/level", "TimeInSec": 60,
    "RewardCoins": 300})";
inline const char* kBigShovel = R"({"type": "BoosterData", "BoosterType": "BigShovel", "WorkingTime": 10,
    "Value": 1.5})";
inline const char* kDynamite = R"({"type": "BoosterData", "BoosterType": "Dynamite", "Value": 3})";
inline const char* kSpeed = R"({"type": "UpgradeData", "UpgradeType": "Speed", "StatType": "Speed",
    "IsBaseStat": true, "MaxLevel": 3, "OpenMissionNum": 2,
    "Price": {"growthType": "Linear", "minValue": 100, "maxValue": 400, "maxLevel": 3}})";
inline const char* kDetect =
    R"({"type": "UpgradeData", "UpgradeType": "DetectRange", "StatType": "DetectRange",
    "MaxLevel": 5})";
inline const char* kMission1 =
    R"({"type": "MissionData", "Id": 1, "RewardValue": 250, "RewardCarUpgrade": "Speed",
    "Tasks": [{"TaskType": "CompleteLevel", "GoalValue": 1}]})";
inline const char* kMission2 = R"({"type": "MissionData", "Id": 2, "RewardValue": 400,
    "RewardCarUpgrade": "DetectRange", "Tasks": [{"TaskType": "CompleteLevel", "GoalValue": 3}]})";
// Has no Tasks entry, unlike the two missions before it.
inline const char* kMission3 =
    R"({"type": "MissionData", "Id": 3, "RewardValue": 500, "RewardCarUpgrade": "Speed"})";
// Each id here must match one in TestDocuments. The save tests count on these sizes: four tutorial
// steps, two boosters and three missions give the start tables their lengths. The masks appear
// both as a single name and as a list of names.
inline const char* kStatic = R"({"type": "StaticData",
    "Levels": ["levels/level_1", "levels/level_2"],
    "AllUpgrades": ["upgrades/speed", "upgrades/detect"],
    "AllItems": ["items/bone", "items/skull", "items/coin", "items/chest"],
    "TutorialItemData": "items/bone",
    "Boosters": ["boosters/big_shovel", "boosters/dynamite"],
    "ShovelData": "shovel",
    "TutorDependenceByStep": {"keyData": ["None", "Movement", "DigIt", "Booster"],
                              "valueData": [false, true, true, false]},
    "Missions": ["missions/mission_1", "missions/mission_2", "missions/mission_3"],
    "PlayerMask": ["Player"], "BlocksMask": "Blocks", "GroundMask": ["Ground"],
    "UndergroundMask": ["Ground", "Underground"]})";
// LoosesAmount 2, the failed flag and the 4 fails are not zero, so a test can see whether authored
// values survive the start.
inline const char* kPlayer = R"({"type": "PlayerData", "LoosesAmount": 2, "IsLastlevelWasFailed": true,
    "UpgradesLevel": {"keyData": ["Speed", "DetectRange"], "valueData": [0, 0]},
    "NumberOfFailsPerLevel": {"keyData": [0], "valueData": [4]}})";

/// The test configuration as documents, optionally with some replaced or added.
inline std::vector<engine::Assets::Document> TestDocuments(
    std::vector<engine::Assets::Document> changes = {}) {
    std::vector<engine::Assets::Document> docs = {
        {"settings/layers", "", kLayers},
        {"balance", "", kBalance},
        {"shovel", "", kShovel},
        {"templates/item", "", kItemTemplate},
        {"templates/level", "", kLevelTemplate},
        {"items/bone", "", kBone},
        {"items/skull", "", kSkull},
        {"items/coin", "", kCoin},
        {"items/chest", "", kChest},
        {"levels/level_1", "", kLevel1},
        {"levels/level_2", "", kLevel2},
        {"boosters/big_shovel", "", kBigShovel},
        {"boosters/dynamite", "", kDynamite},
        {"upgrades/speed", "", kSpeed},
        {"upgrades/detect", "", kDetect},
        {"missions/mission_1", "", kMission1},
        {"missions/mission_2", "", kMission2},
        {"missions/mission_3", "", kMission3},
        {"static", "", kStatic},
        {"player", "", kPlayer},
    };
    for (auto& change : changes) {
        // A change with a known id takes the old document's place and a new id goes to the end.
        // When two changes share an id, the later one wins.
        auto it = std::find_if(docs.begin(), docs.end(), [&](const auto& d) { return d.Id == change.Id; });
        if (it != docs.end()) {
            *it = change;
        } else {
            docs.push_back(change);
        }
    }
    return docs;
}

/// A data hub in a scene over one asset database, as the game scene holds it.
class Hub {
public:
    // Stops short of ManualStart, so a test decides when the save is read. The documents must be
    // loaded first, because the Get calls below look them up. Each AssetRef gets both the id and a
    // pointer into Db.
    explicit Hub(const std::vector<engine::Assets::Document>& documents = TestDocuments()) {
        Db.LoadDocuments(documents);
        engine::SceneObject& object = World.CreateObject("SharedData");
        Data = &object.AddComponent<SharedData>();
        Data->StaticData = engine::AssetRef<StaticData>("static", &Db.Get<StaticData>("static"));
        Data->BalanceData = engine::AssetRef<BalanceData>("balance", &Db.Get<BalanceData>("balance"));
        Data->PlayerData = engine::AssetRef<PlayerData>("player", &Db.Get<PlayerData>("player"));
    }
    PlayerData& Player() { return *Data->PlayerData; }
    StaticData& Static() { return *Data->StaticData; }
    // The constructor does not assign this reference, unlike those behind Player and Static.
    RuntimeData& Runtime() { return *Data->RuntimeData; }

    // Declared before World, so the scene and its components are destroyed first, while the assets
    // they point to still exist.
    engine::Assets Db;
    engine::Scene World;
    // Points at a component that World owns; it must not be deleted or used after the hub is gone.
    SharedData* Data = nullptr;
};

}  // namespace game::testing
