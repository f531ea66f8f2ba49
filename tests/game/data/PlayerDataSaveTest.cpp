/*
 * Pins down how player progress is kept: start values on a first run, the exact text of the file,
 * partial and damaged files, and saving on pause and quit. A test builds a Hub and calls
 * ManualStart, which lays the save file over the start values. It then changes the player or sends
 * an event, and looks at the file or at a second Hub. Hubs in one test share the fixture's folder,
 * so a second one plays the next launch. A file written by hand must be in place before
 * ManualStart.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "DataTestContent.h"
#include "engine/storage/Storage.h"

namespace game {
namespace {

using testing::Hub;
using testing::LogCatcher;
using testing::TempDataFolder;

std::string ReadText(const std::string& path) {
    // A file that can't be read looks like an empty one, so a test for which the difference
    // matters has to check that too.
    return engine::Storage::ReadFile(path).value_or("");
}

// Makes the folder first, since no start has run yet that could have made it. A failed ASSERT in a
// helper leaves just the helper: the test is marked as failed but goes on.
void WriteText(const std::string& path, const std::string& text) {
    engine::Storage::CreateFolder(std::filesystem::path(path).parent_path().string());
    ASSERT_TRUE(engine::Storage::WriteFileAtomic(path, text));
}

class PlayerDataSave : public ::testing::Test {
protected:
    // Set up before the test body, so every Hub built there already uses the temporary folder.
    TempDataFolder _folder;
    // Listens for the whole test, including the start, which is where load errors are logged.
    LogCatcher _log;
};

TEST_F(PlayerDataSave, FreshInstallStartsWithTheStartValues) {
    Hub hub;
    // Until this call the player asset holds just what its document says; the start values and the
    // save come in here.
    hub.Data->ManualStart();
    const PlayerData& p = hub.Player();

    EXPECT_FALSE(p.IsGameLaunchedBefore);
    EXPECT_TRUE(p.IsVibrationOn);
    EXPECT_TRUE(p.IsMusicOn);
    EXPECT_TRUE(p.IsEffectsOn);
    EXPECT_FLOAT_EQ(p.MusicVolume, 0.5f);
    EXPECT_FLOAT_EQ(p.EffectsVolume, 0.5f);
    // Comes from StartMoney in the balance document.
    EXPECT_DOUBLE_EQ(p.Currency, 150);
    EXPECT_EQ(p.LevelIdx, 0);
    EXPECT_EQ(p.EventLevelIdx, 0);
    EXPECT_EQ(p.PlayerLevel, 1);
    EXPECT_EQ(p.MissionIdx, 0);
    EXPECT_EQ(p.IdleRewardLevel, 1);
    EXPECT_EQ(p.IdleRewardSeconds, 0);
    EXPECT_EQ(p.IdleRewardTimeKey, "");
    EXPECT_EQ(p.CurrentTutorialStep, TutorialStep::None);

    // Sized by the configuration: four tutorial steps, two boosters, three missions; tasks always 0 .. 99.
    ASSERT_EQ(p.TutrorialStates.Count(), 4u);
    int expectedStep = 0;
    for (const auto& [step, done] : p.TutrorialStates) {
        // Checks numbers as well as order: the keys must run 0, 1, 2, 3 without a gap.
        EXPECT_EQ(static_cast<int>(step), expectedStep++);
        EXPECT_FALSE(done);
    }
    ASSERT_EQ(p.Tasks.Count(), 100u);
    int expectedTask = 0;
    for (const auto& [type, progress] : p.Tasks) {
        EXPECT_EQ(static_cast<int>(type), expectedTask++);
        EXPECT_EQ(progress.CurrentValue, 0);
    }
    EXPECT_EQ(p.Boosters, (SerializableDictionary<BoosterType, int>{{BoosterType::BigShovel, 0},
                                                                    {BoosterType::Dynamite, 0}}));
    EXPECT_EQ(p.OpenBoosters, p.Boosters);
    EXPECT_EQ(p.Missions, std::vector<MissionProgressData>(3));

    // Authored values stay as the asset has them.
    EXPECT_EQ(p.LoosesAmount, 2);
    EXPECT_TRUE(p.IsLastlevelWasFailed);
    EXPECT_EQ(p.UpgradesLevel, (SerializableDictionary<UpgradeType, int>{{UpgradeType::Speed, 0},
                                                                         {UpgradeType::DetectRange, 0}}));
    EXPECT_EQ(p.NumberOfFailsPerLevel, (SerializableDictionary<int, int>{{0, 4}}));

    EXPECT_TRUE(_log.Lines(engine::LogLevel::Error).empty());
    // Starting without a save does not create one; the file first appears with an actual save.
    EXPECT_FALSE(engine::Storage::Exists(_folder.SaveFile()));
}

TEST_F(PlayerDataSave, StartLogsTheSaveFolder) {
    Hub hub;
    hub.Data->ManualStart();
    auto info = _log.Lines(engine::LogLevel::Info);
    // The folder path must be a log line by itself, as the search compares whole lines.
    EXPECT_NE(std::find(info.begin(), info.end(), _folder.SaveFolder()), info.end());
}

TEST_F(PlayerDataSave, GoingToTheBackgroundWritesDataPlayerDataJsonInSaveData) {
    Hub hub;
    hub.Data->ManualStart();

    hub.World.SendApplicationPause(false);  // coming back does not save
    EXPECT_FALSE(engine::Storage::Exists(_folder.SaveFile()));

    hub.World.SendApplicationPause(true);
    ASSERT_TRUE(engine::Storage::Exists(_folder.SaveFile()));
    // Comparing the full listing also shows that no temporary file was left next to the save.
    EXPECT_EQ(_folder.SaveFolderFiles(), std::vector<std::string>{"Data.PlayerData.json"});
    auto saved = engine::Json::parse(ReadText(_folder.SaveFile()));
    // After a first start the player still reads false, as the fresh-install test shows, yet the
    // file must hold true. That is how the next launch knows it isn't the first.
    EXPECT_EQ(saved["IsGameLaunchedBefore"], true);

    // The next start is not a first launch.
    Hub next;
    next.Data->ManualStart();
    EXPECT_TRUE(next.Player().IsGameLaunchedBefore);
}

TEST_F(PlayerDataSave, QuitWritesTheSave) {
    Hub hub;
    hub.Data->ManualStart();
    // Any figure other than the start value of 150 will do, so that the saved number must come
    // from this change.
    hub.Player().Currency = 777;
    hub.World.SendApplicationQuit();
    EXPECT_EQ(engine::Json::parse(ReadText(_folder.SaveFile()))["Currency"], 777);
}

TEST_F(PlayerDataSave, FileIsOneCompactObjectWithTheFieldsInOrder) {
    Hub hub;
    hub.Data->ManualStart();
    // Saves straight after the start, so the expected text below consists of start values and
    // authored values alone.
    hub.Data->SaveData();
    std::string text = ReadText(_folder.SaveFile());

    EXPECT_EQ(text.find('\n'), std::string::npos);
    // A space after a colon would mean the file was written in an indented or padded style.
    EXPECT_EQ(text.find(": "), std::string::npos);
    auto saved = engine::Json::parse(text);
    std::vector<std::string> names;
    // Relies on engine::Json keeping the fields in file order; a JSON type that sorts its keys
    // would list them alphabetically and fail the comparison.
    for (auto it = saved.begin(); it != saved.end(); ++it) {
        names.push_back(it.key());
    }
    // These names are the file format, spelling included. Unknown fields in a save are passed
    // over, so after a rename the value under the old name would no longer be read. A new saved
    // field needs its place in this list.
    EXPECT_EQ(names, (std::vector<std::string>{"IsGameLaunchedBefore",
                                               "IsVibrationOn",
                                               "IsMusicOn",
                                               "IsEffectsOn",
                                               "MusicVolume",
                                               "EffectsVolume",
                                               "Currency",
                                               "LevelIdx",
                                               "EventLevelIdx",
                                               "PlayerLevel",
                                               "Experience",
                                               "MissionIdx",
                                               "LoosesAmount",
                                               "IdleRewardLevel",
                                               "IdleRewardSeconds",
                                               "IsLastlevelWasFailed",
                                               "IdleRewardTimeKey",
                                               "CurrentTutorialStep",
                                               "TutrorialStates",
                                               "UpgradesLevel",
                                               "Tasks",
                                               "Missions",
                                               "NumberOfFailsPerLevel",
                                               "Boosters",
                                               "OpenBoosters"}));
    // Currency is a double and is written as 150.0, while LevelIdx is written as a plain integer.
    EXPECT_TRUE(
        text.starts_with(R"({"IsGameLaunchedBefore":true,"IsVibrationOn":true,"IsMusicOn":true,)"
                         R"("IsEffectsOn":true,"MusicVolume":0.5,"EffectsVolume":0.5,"Currency":150.0,)"
                         R"("LevelIdx":0,)"))
        << text;
    // Enum keys are stored as numbers in entry order, not sorted: Speed is 8 and DetectRange is 5,
    // as the player document lists them. Renumbering either enum would make existing files mean
    // something else.
    EXPECT_NE(text.find(R"("IdleRewardTimeKey":"","CurrentTutorialStep":0,)"
                        R"("TutrorialStates":{"keyData":[0,1,2,3],"valueData":[false,false,false,false]},)"
                        R"("UpgradesLevel":{"keyData":[8,5],"valueData":[0,0]},)"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(R"("Missions":[{"CompletedCounter":0,"IsCompleted":false,"IsRewardTaken":false},)"),
              std::string::npos);
    EXPECT_TRUE(text.ends_with(R"("Boosters":{"keyData":[0,1],"valueData":[0,0]},)"
                               R"("OpenBoosters":{"keyData":[0,1],"valueData":[0,0]}})"))
        << text;
    auto& tasks = saved["Tasks"];
    ASSERT_EQ(tasks["keyData"].size(), 100u);
    EXPECT_EQ(tasks["keyData"][99], 99);
    // The braces build an object with one field, so each task is stored as {"CurrentValue":0} and
    // not as a bare number.
    EXPECT_EQ(tasks["valueData"][99], (engine::Json{{"CurrentValue", 0}}));
}

TEST_F(PlayerDataSave, SavedProgressComesBackOnTheNextStart) {
    {
        // The inner scope ends the first hub before the second starts, so nothing can pass between
        // them except through the file.
        Hub hub;
        hub.Data->ManualStart();
        PlayerData& p = hub.Player();
        p.IsMusicOn = false;
        p.EffectsVolume = 0.25f;
        p.Currency = 12345.5;
        p.LevelIdx = 1;
        p.EventLevelIdx = 7;
        p.LoosesAmount = 9;
        p.IdleRewardTimeKey = "1766455200000";
        p.CurrentTutorialStep = TutorialStep::DigIt;
        // At throws for a missing key, so these lines also require that the start values already
        // contain the entries.
        p.TutrorialStates.At(TutorialStep::Movement) = true;
        p.UpgradesLevel.At(UpgradeType::Speed) = 2;
        p.Tasks.At(TaskType::GetMoneyFromIdle).CurrentValue = 40;
        // Changes the middle mission, so a list read back in the wrong order or length would show.
        p.Missions[1] = {1, true, false};
        p.Boosters.At(BoosterType::Dynamite) = 3;
        p.OpenBoosters.At(BoosterType::Dynamite) = 1;
        hub.Data->SaveData();
    }
    Hub hub;
    hub.Data->ManualStart();
    const PlayerData& p = hub.Player();
    EXPECT_FALSE(p.IsMusicOn);
    EXPECT_FLOAT_EQ(p.EffectsVolume, 0.25f);
    EXPECT_DOUBLE_EQ(p.Currency, 12345.5);
    EXPECT_EQ(p.LevelIdx, 1);
    EXPECT_EQ(p.EventLevelIdx, 7);
    EXPECT_EQ(p.LoosesAmount, 9);
    EXPECT_EQ(p.IdleRewardTimeKey, "1766455200000");
    EXPECT_EQ(p.CurrentTutorialStep, TutorialStep::DigIt);
    EXPECT_TRUE(p.TutrorialStates.At(TutorialStep::Movement));
    EXPECT_EQ(p.UpgradesLevel.At(UpgradeType::Speed), 2);
    EXPECT_EQ(p.Tasks.At(TaskType::GetMoneyFromIdle).CurrentValue, 40);
    // Still 100: the loaded table replaced the start table and did not add to it.
    EXPECT_EQ(p.Tasks.Count(), 100u);
    EXPECT_EQ(p.Missions[1], (MissionProgressData{1, true, false}));
    EXPECT_EQ(p.Boosters.At(BoosterType::Dynamite), 3);
    EXPECT_EQ(p.OpenBoosters.At(BoosterType::Dynamite), 1);
    EXPECT_TRUE(_log.Lines(engine::LogLevel::Error).empty());
}

TEST_F(PlayerDataSave, AFileWithSomeFieldsChangesOnlyThoseFields) {
    // Each part tests one rule. Missions has one element where the content has three. Boosters has
    // three keys for two values: key 1 takes 2, key 0 takes 6, and the second 1 has no value and
    // so can't overwrite the first. SomeOldField is unknown and must be skipped quietly.
    WriteText(_folder.SaveFile(), R"({"Currency": 5000, "Missions": [{"CompletedCounter": 1}],
        "Boosters": {"keyData": [1, 0, 1], "valueData": [2, 6]}, "SomeOldField": 3})");
    Hub hub;
    hub.Data->ManualStart();
    const PlayerData& p = hub.Player();

    EXPECT_DOUBLE_EQ(p.Currency, 5000);
    // A list in the file replaces the start value whole, even when the content has more missions now.
    EXPECT_EQ(p.Missions, std::vector<MissionProgressData>{(MissionProgressData{1, false, false})});
    // Pairs by position up to the shorter list.
    EXPECT_EQ(p.Boosters, (SerializableDictionary<BoosterType, int>{{BoosterType::Dynamite, 2},
                                                                    {BoosterType::BigShovel, 6}}));
    // Everything else keeps its start value.
    EXPECT_FALSE(p.IsGameLaunchedBefore);
    EXPECT_EQ(p.PlayerLevel, 1);
    EXPECT_EQ(p.IdleRewardLevel, 1);
    EXPECT_EQ(p.TutrorialStates.Count(), 4u);
    EXPECT_EQ(p.Tasks.Count(), 100u);
    EXPECT_EQ(p.OpenBoosters.Count(), 2u);
    EXPECT_EQ(p.LoosesAmount, 2);
    // A file that lacks fields is not a damaged file, so there is no error and, as the next check
    // shows, no copy set aside.
    EXPECT_TRUE(_log.Lines(engine::LogLevel::Error).empty());
    EXPECT_EQ(_folder.SaveFolderFiles(), std::vector<std::string>{"Data.PlayerData.json"});
}

struct DamagedCase {
    const char* Name;
    const char* FileText;
    // A part of the single error line: either the general reason or the path of the field that
    // failed.
    const char* ErrorMentions;
};

// PlayerDataSave is already a test fixture, so just the parameter interface is added;
// TestWithParam would bring in a second Test base class.
class DamagedSave : public PlayerDataSave, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedSave, StartGoesOnWithStartValuesAndKeepsTheFileAside) {
    const DamagedCase& c = GetParam();
    WriteText(_folder.SaveFile(), c.FileText);
    {
        Hub hub;
        hub.Data->ManualStart();
        const PlayerData& p = hub.Player();

        // Fields that could not be read keep their start values.
        EXPECT_DOUBLE_EQ(p.Currency, 150);
        // One file gives true for key 0 and then fails on the second value. Four entries show that
        // the start table was kept whole and not replaced by a half-read one.
        EXPECT_EQ(p.TutrorialStates.Count(), 4u);
        EXPECT_FALSE(p.TutrorialStates.At(TutorialStep::Movement));

        auto errors = _log.Lines(engine::LogLevel::Error);
        // One line per start, however many fields are wrong.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("Data.PlayerData.json"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.ErrorMentions), std::string::npos) << errors[0];

        // The unreadable file is kept beside the save, byte for byte, and the save already holds the
        // repaired values.
        auto files = _folder.SaveFolderFiles();
        // The listing is sorted, so the save comes first and the copy, whose name extends it,
        // second.
        ASSERT_EQ(files.size(), 2u);
        EXPECT_EQ(files[0], "Data.PlayerData.json");
        EXPECT_TRUE(files[1].starts_with("Data.PlayerData.json.corrupt-")) << files[1];
        EXPECT_EQ(ReadText(_folder.SaveFolder() + "/" + files[1]), c.FileText);
        // The error must name the copy, so that whoever reads the log can find the old data.
        EXPECT_NE(errors[0].find(files[1]), std::string::npos) << errors[0];
        EXPECT_NO_THROW(engine::Json::parse(ReadText(_folder.SaveFile())));

        hub.Data->SaveData();
    }
    // The next save is a valid file that the next start reads without complaint.
    EXPECT_NO_THROW(engine::Json::parse(ReadText(_folder.SaveFile())));
    // A new catcher is needed because _log still holds the error from the first start.
    LogCatcher nextStart;
    Hub next;
    next.Data->ManualStart();
    EXPECT_TRUE(nextStart.Lines(engine::LogLevel::Error).empty());
    EXPECT_TRUE(next.Player().IsGameLaunchedBefore);
    // Still two files: the copy is kept, and a good save does not produce another one.
    EXPECT_EQ(_folder.SaveFolderFiles().size(), 2u);
}

// Four kinds of damage: text that does not parse, valid JSON that is not an object, a known field
// of the wrong type, and an object without a single known field. TableAsNumber has two bad fields,
// since Currency is null as well.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedSave,
    ::testing::Values(
        DamagedCase{"Truncated", R"({"Currency": 500, "LevelIdx": )", "not valid JSON"},
        DamagedCase{"Garbage", "\x01\x02 not json at all", "not valid JSON"},
        DamagedCase{"Empty", "", "not valid JSON"},
        DamagedCase{"NotAnObject", "[1, 2, 3]", "not a JSON object"},
        DamagedCase{"WrongScalarType", R"({"Currency": "lots"})", "field 'Currency'"},
        DamagedCase{"WrongTableValue", R"({"TutrorialStates": {"keyData": [0, 1], "valueData": [true, 7]}})",
                    "field 'TutrorialStates.valueData[1]'"},
        DamagedCase{"TableAsNumber", R"({"TutrorialStates": 3, "Currency": null})",
                    "field 'TutrorialStates'"},
        DamagedCase{"NumberPastDouble", R"({"Currency": 123456, "Experience": 1e400})", "not valid JSON"},
        // A file that brings nothing this game knows may be a newer build's save: kept, not overwritten.
        DamagedCase{"NoFieldAtAll", "{}", "no field this game keeps"},
        DamagedCase{"OnlyUnknownFields", R"({"Coins": 500, "Stage": {"Index": 3}})",
                    "no field this game keeps"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PlayerDataSave, AWrongFieldDoesNotStopTheOtherFields) {
    // Good fields stand on both sides of the bad Currency, so reading must carry on past it. In
    // Missions the first element is good and the second is not.
    WriteText(_folder.SaveFile(), R"({"LevelIdx": 1, "Currency": "lots", "MissionIdx": 2,
        "Missions": [{"CompletedCounter": 1}, {"CompletedCounter": "x"}]})");
    Hub hub;
    hub.Data->ManualStart();
    const PlayerData& p = hub.Player();
    EXPECT_EQ(p.LevelIdx, 1);
    EXPECT_EQ(p.MissionIdx, 2);
    EXPECT_DOUBLE_EQ(p.Currency, 150);
    EXPECT_EQ(p.Missions, std::vector<MissionProgressData>(3));  // not left half-read
    auto errors = _log.Lines(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // Both failures share the one line, each with its full path down to the list element.
    EXPECT_NE(errors[0].find("'Currency'"), std::string::npos);
    EXPECT_NE(errors[0].find("'Missions[1].CompletedCounter'"), std::string::npos) << errors[0];
}

TEST_F(PlayerDataSave, SavingReplacesTheFileWithoutLeavingTemporaryFiles) {
    // Starts from an existing file, so both saves below have to replace one rather than create it.
    WriteText(_folder.SaveFile(), R"({"Currency": 1})");
    Hub hub;
    hub.Data->ManualStart();
    hub.Player().Currency = 2;
    hub.Data->SaveData();
    hub.Player().Currency = 3;
    hub.Data->SaveData();
    EXPECT_EQ(_folder.SaveFolderFiles(), std::vector<std::string>{"Data.PlayerData.json"});
    // The later of the two saves is the one that stays.
    EXPECT_EQ(engine::Json::parse(ReadText(_folder.SaveFile()))["Currency"], 3);
}

TEST_F(PlayerDataSave, SavingCreatesAMissingFolderAndLogsTheText) {
    Hub hub;
    hub.Data->ManualStart();
    // Removed after the start, so it is SaveData itself that has to make the folder again.
    std::filesystem::remove_all(_folder.SaveFolder());
    hub.Data->SaveData();
    std::string text = ReadText(_folder.SaveFile());
    // ReadText returns empty text for a missing file, so this proves the save was written before
    // its text is looked for in the log.
    ASSERT_FALSE(text.empty());
    auto info = _log.Lines(engine::LogLevel::Info);
    // The whole file text must be one log record, which the compact one-line format makes
    // practical.
    EXPECT_NE(std::find(info.begin(), info.end(), text), info.end());
}

}  // namespace
}  // namespace game
