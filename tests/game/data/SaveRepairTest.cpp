/*
 * Writes a chosen save text into a temporary folder, starts a hub over it and checks three things:
 * the loaded player data, the log lines and the files left in the save folder. A value the field
 * cannot hold costs an error, a copy of the file and an immediate rewrite, while a value merely
 * outside the usable range costs one warning and no copy. A start that throws must leave the save
 * untouched. The save has to be written before ManualStart, because that call reads it. Hubs are
 * built inside the test bodies, so they are gone before the fixture's folder and log are.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "DataTestContent.h"
#include "engine/storage/Storage.h"

namespace game {
namespace {

using testing::Hub;
using testing::LogCatcher;
using testing::TempDataFolder;

// A file that cannot be read gives empty text, so a missing save shows up as a failed comparison
// in the test and not as an exception.
std::string ReadText(const std::string& path) {
    return engine::Storage::ReadFile(path).value_or("");
}

// The folder is made first because a fresh temporary folder need not hold the save's parent yet.
// The ASSERT leaves this helper but not the calling test, which goes on and then fails at its own
// checks. The return type has to stay void for ASSERT to compile.
void WriteText(const std::string& path, const std::string& text) {
    engine::Storage::CreateFolder(std::filesystem::path(path).parent_path().string());
    ASSERT_TRUE(engine::Storage::WriteFileAtomic(path, text));
}

// A plain substring search that stops at the first hit, so the tests can name the part of a
// message that matters and leave its wording free. An empty list gives false.
bool Mentions(const std::vector<std::string>& lines, const std::string& what) {
    for (const std::string& line : lines) {
        if (line.find(what) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Base of the tests here. googletest builds a new fixture for each test and each parameter, so
// folder and log start afresh and no case sees the files or lines of another.
class SaveRepair : public ::testing::Test {
protected:
    // The files beside the save, without the save itself.
    std::vector<std::string> Copies() const {
        std::vector<std::string> copies;
        for (const std::string& name : _folder.SaveFolderFiles()) {
            // Anything that is not the save counts as a copy, whatever its name. The tests can
            // therefore find a kept file without knowing how it is named, and a leftover temporary
            // file would raise the count and fail them.
            if (name != "Data.PlayerData.json") {
                copies.push_back(name);
            }
        }
        return copies;
    }

    // Declared before the log, so it outlives it when the fixture is destroyed.
    TempDataFolder _folder;
    LogCatcher _log;
};

// A value that no field can hold: the field keeps its start value, the rest of the file loads, a copy of the
// file is kept and the repaired save is on disk before anything else happens.
struct RefusedCase {
    // Becomes the test's name suffix, so it must be unique in the list and made of letters and
    // digits.
    const char* Name;
    const char* Field;
    // Raw JSON pasted after the colon without quotes, which lets a case pass a number in any
    // notation or a whole array.
    const char* Value;
    // Tells whether the field still holds what it has without a save.
    std::function<bool(const PlayerData&)> AtStartValue;
};

// Joins the fixture with the parameter access, so the body can use both Copies and GetParam.
class RefusedValue : public SaveRepair, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedValue, KeepsTheStartValueAndWritesTheRepairedSaveAtOnce) {
    const RefusedCase& c = GetParam();
    // The raw string ends with the quote that opens the field's name. The first case gives
    // {"Currency": 123456, "LevelIdx": 1, "MissionIdx": 4294967297}: two good values that must
    // survive beside one bad value.
    const std::string text =
        std::string(R"({"Currency": 123456, "LevelIdx": 1, ")") + c.Field + "\": " + c.Value + "}";
    WriteText(_folder.SaveFile(), text);

    Hub hub;
    hub.Data->ManualStart();
    const PlayerData& p = hub.Player();
    EXPECT_TRUE(c.AtStartValue(p));
    EXPECT_DOUBLE_EQ(p.Currency, 123456);
    EXPECT_EQ(p.LevelIdx, 1);

    auto errors = _log.Lines(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // The closing quote is left out of the search, so a message that goes on after the field's
    // name, for instance to a member inside Missions, passes too.
    EXPECT_NE(errors[0].find(std::string("field '") + c.Field), std::string::npos) << errors[0];

    auto copies = Copies();
    ASSERT_EQ(copies.size(), 1u);
    // The copy must equal the written text exactly, including the refused value, which the
    // repaired save no longer has.
    EXPECT_EQ(ReadText(_folder.SaveFolder() + "/" + copies[0]), text);
    // No pause or quit yet: the good values are on disk already, and the file reads back cleanly.
    auto saved = engine::Json::parse(ReadText(_folder.SaveFile()));
    EXPECT_EQ(saved["Currency"], 123456);
    EXPECT_EQ(saved["LevelIdx"], 1);
    // A second catcher, so the error from the first start is not counted against the next one.
    LogCatcher nextStart;
    Hub next;
    next.Data->ManualStart();
    EXPECT_TRUE(nextStart.Lines(engine::LogLevel::Error).empty());
    EXPECT_DOUBLE_EQ(next.Player().Currency, 123456);
    // Still the one copy from the first start: loading the repaired save must not set another file
    // aside.
    EXPECT_EQ(Copies().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedValue,
    ::testing::Values(
        RefusedCase{"IntegerPast32Bits", "MissionIdx", "4294967297",
                    [](const PlayerData& p) { return p.MissionIdx == 0; }},
        RefusedCase{"SecondsPast32Bits", "IdleRewardSeconds", "99999999999",
                    [](const PlayerData& p) { return p.IdleRewardSeconds == 0; }},
        RefusedCase{"NegativePast32Bits", "EventLevelIdx", "-2147483649",
                    [](const PlayerData& p) { return p.EventLevelIdx == 0; }},
        RefusedCase{"WholeFloatPast64Bits", "PlayerLevel", "1e20",
                    [](const PlayerData& p) { return p.PlayerLevel == 1; }},
        RefusedCase{"WholeFloatPast32Bits", "PlayerLevel", "4294967296.0",
                    [](const PlayerData& p) { return p.PlayerLevel == 1; }},
        RefusedCase{"VolumePastFloat", "MusicVolume", "1e60",
                    [](const PlayerData& p) { return p.MusicVolume == 0.5f; }},
        RefusedCase{"ExperiencePastFloat", "Experience", "-1e39",
                    [](const PlayerData& p) { return p.Experience == 0; }},
        RefusedCase{"CounterPast32BitsInAMission", "Missions", R"([{"CompletedCounter": 3000000000}])",
                    [](const PlayerData& p) { return p.Missions == std::vector<MissionProgressData>(3); }}),
    [](const auto& info) { return std::string(info.param.Name); });

// 1e400 is past the largest double, about 1.8e308, so here the parser refuses the whole text, not
// one field.
TEST_F(SaveRepair, ANumberPastDoubleRangeKeepsTheFileAsideInsteadOfStoppingTheStart) {
    const std::string text = R"({"Currency": 123456, "LevelIdx": 1, "Experience": 1e400})";
    WriteText(_folder.SaveFile(), text);
    {
        Hub hub;
        ASSERT_NO_THROW(hub.Data->ManualStart());
        // Nothing is taken from the file, not even the good Currency that stands before the bad
        // number: the player has 150 and not 123456.
        EXPECT_DOUBLE_EQ(hub.Player().Currency, 150);
        auto errors = _log.Lines(engine::LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("not valid JSON"), std::string::npos) << errors[0];
        // Quitting is a moment at which the game saves. The copy is checked after it, since that
        // is when the old text could be lost.
        hub.World.SendApplicationQuit();
    }
    auto copies = Copies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadText(_folder.SaveFolder() + "/" + copies[0]), text);
}

TEST_F(SaveRepair, AStartThatFailsNeverReplacesTheSave) {
    const std::string text = R"({"Currency": 123456, "LevelIdx": 1})";
    WriteText(_folder.SaveFile(), text);
    // Two upgrades of one type: the configuration is refused before the save is read.
    std::string staticData = testing::kStatic;
    // 17 is the length of "upgrades/detect" with its two quotes. The replacement is one character
    // shorter, which replace allows. If the test content stopped naming this upgrade, find would
    // give npos and replace would throw, so the test cannot pass by accident.
    staticData.replace(staticData.find("\"upgrades/detect\""), 17, "\"upgrades/speed\"");
    Hub hub(testing::TestDocuments({{"static", "", staticData}}));
    EXPECT_THROW(hub.Data->ManualStart(), engine::ContentError);

    // Pause and quit both lead to a save. After the failed start the player data never received
    // the file's values, so writing it would put start values over 123456.
    hub.World.SendApplicationPause(true);
    hub.World.SendApplicationQuit();
    EXPECT_EQ(ReadText(_folder.SaveFile()), text);
    // The exact list also rules out a copy: a save that was not read is not set aside either.
    EXPECT_EQ(_folder.SaveFolderFiles(), std::vector<std::string>{"Data.PlayerData.json"});
    EXPECT_TRUE(Mentions(_log.Lines(engine::LogLevel::Warning), "left as it is"));
}

// The hub exists but ManualStart was not called, so quitting must not create a save file out of
// start values.
TEST_F(SaveRepair, WithoutAStartNothingIsSaved) {
    Hub hub;
    hub.World.SendApplicationQuit();
    EXPECT_FALSE(engine::Storage::Exists(_folder.SaveFile()));
}

TEST_F(SaveRepair, MembersOfANewerBuildAreSkippedAtEveryDepth) {
    // The extra members sit at different depths: a number and an object inside list entries, a
    // number beside a dictionary's two arrays, and a number inside a dictionary's value. Skipping
    // one must not disturb the members after it.
    WriteText(_folder.SaveFile(), R"({"Currency": 900,
        "Missions": [{"CompletedCounter": 2, "Stars": 3}, {"IsCompleted": true, "Extra": {"a": 1}}],
        "Boosters": {"keyData": [0, 1], "valueData": [4, 5], "Capacity": 9},
        "Tasks": {"keyData": [3], "valueData": [{"CurrentValue": 7, "GoalValue": 10}]}})");
    Hub hub;
    hub.Data->ManualStart();
    const PlayerData& p = hub.Player();
    EXPECT_DOUBLE_EQ(p.Currency, 900);
    // The list takes the file's length. Two entries stay two and are not filled up to the three of
    // a new player.
    ASSERT_EQ(p.Missions.size(), 2u);
    // The order is CompletedCounter, IsCompleted, IsRewardTaken. Members that an entry leaves out
    // stay at 0 or false.
    EXPECT_EQ(p.Missions[0], (MissionProgressData{2, false, false}));
    EXPECT_EQ(p.Missions[1], (MissionProgressData{0, true, false}));
    // Keys and values are paired by position: key 0 with 4 and key 1 with 5.
    EXPECT_EQ(p.Boosters.At(BoosterType::BigShovel), 4);
    EXPECT_EQ(p.Boosters.At(BoosterType::Dynamite), 5);
    EXPECT_EQ(p.Tasks.At(static_cast<TaskType>(3)).CurrentValue, 7);
    EXPECT_TRUE(_log.Lines(engine::LogLevel::Error).empty());
    EXPECT_TRUE(Copies().empty());
}

// A value of the right type outside what the game can use: set into range with one warning naming the
// field; the rest loads and nothing is moved aside.
struct OutOfRangeCase {
    const char* Name;
    // The whole save as JSON text, unlike RefusedCase, which supplies one value for a fixed frame.
    const char* FileText;
    const char* Field;
    std::function<bool(const PlayerData&)> Holds;
};

class OutOfRangeValue : public SaveRepair, public ::testing::WithParamInterface<OutOfRangeCase> {};

TEST_P(OutOfRangeValue, IsClampedWithOneWarning) {
    const OutOfRangeCase& c = GetParam();
    WriteText(_folder.SaveFile(), c.FileText);
    Hub hub;
    hub.Data->ManualStart();
    EXPECT_TRUE(c.Holds(hub.Player()));

    auto warnings = _log.Lines(engine::LogLevel::Warning);
    // The message looks at the first warning only when there is one, because this check also fails
    // on an empty list.
    ASSERT_EQ(warnings.size(), 1u) << (warnings.empty() ? "" : warnings[0]);
    // With the closing quote the name must match in full, so EventLevelIdx cannot pass for
    // LevelIdx.
    EXPECT_NE(warnings[0].find(std::string("field '") + c.Field + "'"), std::string::npos) << warnings[0];
    EXPECT_TRUE(_log.Lines(engine::LogLevel::Error).empty());
    EXPECT_TRUE(Copies().empty());
}

// The test content has two levels and three missions, so LevelIdx 9 becomes 1 and MissionIdx 3
// becomes 2, the last valid indexes. Numbers go to the nearest limit, dictionary entries with
// unknown keys are dropped, and empty dictionaries get their start entries back. Task key 100 is
// just past the last counter, 99, and the table still has its 100 entries.
INSTANTIATE_TEST_SUITE_P(
    Files, OutOfRangeValue,
    ::testing::Values(
        OutOfRangeCase{"NegativeLevel", R"({"LevelIdx": -6})", "LevelIdx",
                       [](const PlayerData& p) { return p.LevelIdx == 0; }},
        OutOfRangeCase{"LevelPastTheLast", R"({"LevelIdx": 9})", "LevelIdx",
                       [](const PlayerData& p) { return p.LevelIdx == 1; }},
        OutOfRangeCase{"NegativeMission", R"({"MissionIdx": -1})", "MissionIdx",
                       [](const PlayerData& p) { return p.MissionIdx == 0; }},
        OutOfRangeCase{"MissionPastTheLast", R"({"MissionIdx": 3})", "MissionIdx",
                       [](const PlayerData& p) { return p.MissionIdx == 2; }},
        OutOfRangeCase{"NegativeIdleRewardLevel", R"({"IdleRewardLevel": -3})", "IdleRewardLevel",
                       [](const PlayerData& p) { return p.IdleRewardLevel == 0; }},
        OutOfRangeCase{"NegativeCompletedLevels", R"({"EventLevelIdx": -2})", "EventLevelIdx",
                       [](const PlayerData& p) { return p.EventLevelIdx == 0; }},
        OutOfRangeCase{"LoudMusic", R"({"MusicVolume": 7.5})", "MusicVolume",
                       [](const PlayerData& p) { return p.MusicVolume == 1.0f; }},
        OutOfRangeCase{"NegativeEffects", R"({"EffectsVolume": -0.5})", "EffectsVolume",
                       [](const PlayerData& p) { return p.EffectsVolume == 0.0f; }},
        OutOfRangeCase{"NegativeBoosterCount", R"({"Boosters": {"keyData": [0, 1], "valueData": [-4, 2]}})",
                       "Boosters",
                       [](const PlayerData& p) {
                           // Only the negative count is raised to 0; the good one beside it keeps
                           // its 2.
                           return p.Boosters == SerializableDictionary<BoosterType, int>{
                                                    {BoosterType::BigShovel, 0}, {BoosterType::Dynamite, 2}};
                       }},
        OutOfRangeCase{
            "EmptyBoosters", R"({"Boosters": {"keyData": [], "valueData": []}})", "Boosters",
            [](const PlayerData& p) { return p.Boosters == p.OpenBoosters && p.Boosters.Count() == 2; }},
        OutOfRangeCase{
            "EmptyUpgrades", R"({"UpgradesLevel": {"keyData": [], "valueData": []}})", "UpgradesLevel",
            [](const PlayerData& p) {
                // An empty dictionary is valid JSON but would leave lookups by upgrade type
                // without an entry, so both types are expected back at level 0.
                return p.UpgradesLevel == SerializableDictionary<UpgradeType, int>{
                                              {UpgradeType::Speed, 0}, {UpgradeType::DetectRange, 0}};
            }},
        OutOfRangeCase{
            "UnknownTutorialStep",
            R"({"TutrorialStates": {"keyData": [0, 1, 2, 3, 77], "valueData": [false, true, false, false, true]}})",
            "TutrorialStates",
            [](const PlayerData& p) {
                // Five pairs go in and key 77 is dropped. The true at position 1 must still belong
                // to Movement afterwards.
                return p.TutrorialStates.Count() == 4 && p.TutrorialStates.At(TutorialStep::Movement) &&
                       !p.TutrorialStates.ContainsKey(static_cast<TutorialStep>(77));
            }},
        OutOfRangeCase{"UnknownBoosterType",
                       R"({"Boosters": {"keyData": [0, 1, 5], "valueData": [1, 2, 3]}})", "Boosters",
                       [](const PlayerData& p) {
                           // Key 5 goes together with its value 3, and the two known keys keep
                           // theirs.
                           return p.Boosters.Count() == 2 && p.Boosters.At(BoosterType::Dynamite) == 2;
                       }},
        OutOfRangeCase{"TaskKeyPastTheCounters",
                       R"({"Tasks": {"keyData": [100], "valueData": [{"CurrentValue": 1}]}})", "Tasks",
                       [](const PlayerData& p) { return p.Tasks.Count() == 100; }},
        OutOfRangeCase{
            "MissionsPastTheContent",
            R"({"Missions": [{"CompletedCounter": 1}, {"CompletedCounter": 2}, {"CompletedCounter": 3},
                                        {"CompletedCounter": 4}, {"IsCompleted": true}]})",
            "Missions",
            [](const PlayerData& p) {
                // The list is cut at its end: the first three of five entries stay, in order.
                return p.Missions == std::vector<MissionProgressData>{
                                         {1, false, false}, {2, false, false}, {3, false, false}};
            }},
        OutOfRangeCase{"ValuesBeforeKeys", R"({"Boosters": {"valueData": [4, 5, 6], "keyData": [0, 7, 1]}})",
                       "Boosters",
                       [](const PlayerData& p) {
                           // The values come first in the text, so they have to wait for their
                           // keys. Key 7 is dropped with its value 5, and key 1 must get 6, not
                           // slide down to 5.
                           return p.Boosters == SerializableDictionary<BoosterType, int>{
                                                    {BoosterType::BigShovel, 4}, {BoosterType::Dynamite, 6}};
                       }}),
    [](const auto& info) { return std::string(info.param.Name); });

// A save swollen with entries that cannot exist (measured: a million missions took seconds and most of a
// gigabyte to start, and every save rewrote them) keeps what the game can hold, says per field how many
// entries went, and the next save is its normal size again.
TEST_F(SaveRepair, EntriesTheGameCannotHoldAreDroppedWithOneWarningAField) {
    // Three missions can be kept, which makes the 39997 dropped entries in the warning below.
    constexpr int kMissions = 40000;
    std::string missions;
    for (int i = 0; i < kMissions; ++i) {
        // The conversion to std::string is needed because two character pointers cannot be added.
        // The counter is i + 1, so the entries that stay can be told by their values 1, 2 and 3.
        missions += (i ? "," : "") + std::string(R"({"CompletedCounter":)") + std::to_string(i + 1) +
                    R"(,"IsCompleted":false,"IsRewardTaken":false})";
    }
    std::string taskKeys;
    std::string taskValues;
    // Keys 0 to 249 against 100 counters leave 150 to drop. Value equals key, so a shifted pairing
    // would show at key 99.
    for (int key = 0; key < 250; ++key) {
        taskKeys += (key ? "," : "") + std::to_string(key);
        taskValues += (key ? "," : "") + std::string(R"({"CurrentValue":)") + std::to_string(key) + "}";
    }
    // Good booster keys stand between bad ones: 9, 8, -1 and 4294967296 go, while 0 keeps 3 and 1
    // keeps 4. 4294967296 is 2^32, which cut to 32 bits would be 0 and could overwrite the first
    // booster's count.
    const std::string text =
        R"({"Currency":777,"Missions":[)" + missions + R"(],"Tasks":{"keyData":[)" + taskKeys +
        R"(],"valueData":[)" + taskValues +
        R"(]},"Boosters":{"keyData":[9,0,8,1,-1,4294967296],"valueData":[9,3,8,4,1,1]}})";
    WriteText(_folder.SaveFile(), text);

    Hub hub;
    hub.Data->ManualStart();
    const PlayerData& p = hub.Player();
    EXPECT_DOUBLE_EQ(p.Currency, 777);
    EXPECT_EQ(p.Missions,
              (std::vector<MissionProgressData>{{1, false, false}, {2, false, false}, {3, false, false}}));
    ASSERT_EQ(p.Tasks.Count(), 100u);
    EXPECT_EQ(p.Tasks.At(static_cast<TaskType>(99)).CurrentValue, 99);
    EXPECT_EQ(p.Boosters, (SerializableDictionary<BoosterType, int>{{BoosterType::BigShovel, 3},
                                                                    {BoosterType::Dynamite, 4}}));

    auto warnings = _log.Lines(engine::LogLevel::Warning);
    // One warning a field, whatever the number of entries dropped; one a entry would bury the log
    // under 40000 lines.
    ASSERT_EQ(warnings.size(), 3u) << ::testing::PrintToString(warnings);
    EXPECT_TRUE(Mentions(warnings, "field 'Missions': dropped 39997 entries"));
    EXPECT_TRUE(Mentions(warnings, "field 'Tasks': dropped 150 entries"));
    EXPECT_TRUE(Mentions(warnings, "field 'Boosters': dropped 4 entries"));
    EXPECT_TRUE(_log.Lines(engine::LogLevel::Error).empty());
    EXPECT_TRUE(Copies().empty());
    // The file's text goes to the log by its start only.
    for (const std::string& line : _log.Lines(engine::LogLevel::Info)) {
        EXPECT_LT(line.size(), text.size() / 2);
    }

    hub.Data->SaveData();
    const std::string saved = ReadText(_folder.SaveFile());
    // The text written at the start has more than two million characters of missions alone, so
    // this limit holds only if the dropped entries are gone from the saved data too.
    EXPECT_LT(saved.size(), 8000u);
    EXPECT_EQ(engine::Json::parse(saved)["Missions"].size(), 3u);
}

// The limits themselves are valid: the last level and mission, both ends of the volume range, and
// the largest 32-bit integer for EventLevelIdx, which has no upper limit from the content. The
// whole number 1 is also accepted for a float field.
TEST_F(SaveRepair, ValuesInRangeLoadWithoutAWarning) {
    WriteText(_folder.SaveFile(), R"({"LevelIdx": 1, "MissionIdx": 2, "IdleRewardLevel": 0, "MusicVolume": 1,
        "EffectsVolume": 0, "EventLevelIdx": 2147483647})");
    Hub hub;
    hub.Data->ManualStart();
    EXPECT_EQ(hub.Player().LevelIdx, 1);
    EXPECT_EQ(hub.Player().MissionIdx, 2);
    EXPECT_EQ(hub.Player().EventLevelIdx, 2147483647);
    EXPECT_TRUE(_log.Lines(engine::LogLevel::Warning).empty());
}

}  // namespace
}  // namespace game
