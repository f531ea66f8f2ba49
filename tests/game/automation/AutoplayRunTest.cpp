#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "support/ShippedContent.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Runs the real executable with the bot playing and keeps what it writes on standard output.
class AutoplayRun : public ::testing::Test {
protected:
    void SetUp() override {
        folder = (engine::testing_support::ProcessTempFolder() /
                  (std::string("spadework-autoplay-") +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                     .string();
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // The lines the run wrote on standard output; `arguments` follow `--headless --data-dir DIR`.
    std::vector<std::string> Run(const std::string& arguments) {
        const std::string command = std::string(SPADEWORK_BINARY_DIR) +
                                    "/src/app/spadework --headless --data-dir " + folder + "/data " +
                                    arguments + " 2>" + folder + "/stderr.txt";
        FILE* pipe = popen(command.c_str(), "r");
        EXPECT_NE(pipe, nullptr);
        std::vector<std::string> lines;
        char buffer[1 << 16];
        std::string line;
        while (pipe && std::fgets(buffer, sizeof(buffer), pipe)) {
            line += buffer;
            if (!line.empty() && line.back() == '\n') {
                line.pop_back();
                lines.push_back(line);
                line.clear();
            }
        }
        exitCode = pipe ? pclose(pipe) : -1;
        return lines;
    }

    nlohmann::json Save() const {
        std::ifstream file(folder + "/data/SaveData/Data.PlayerData.json");
        EXPECT_TRUE(file.good()) << "no save was written";
        return file.good() ? nlohmann::json::parse(file) : nlohmann::json();
    }

    static nlohmann::json Content(const std::string& id) {
        std::ifstream file(engine::testing_support::ShippedContentFolder() + "/" + id + ".json");
        EXPECT_TRUE(file.good()) << "no content file " << id;
        return file.good() ? nlohmann::json::parse(file) : nlohmann::json();
    }

    static std::string Joined(const std::vector<std::string>& lines) {
        std::ostringstream out;
        for (const std::string& line : lines) {
            out << line << '\n';
        }
        return out.str();
    }

    std::string folder;
    int exitCode = 0;
};

// From a fresh save the bot digs out what the first level asks for before its clock runs out, taps on from
// the completion screen, and the save then holds the second level and the first level's coins on top of the
// starting money.
TEST_F(AutoplayRun, TheBotWinsTheFirstLevelInTimeAndTheSaveMovesOnWithItsReward) {
    const std::vector<std::string> lines = Run("--seed 1 --autoplay --autoplay-levels 1");
    EXPECT_EQ(exitCode, 0) << Joined(lines);

    const nlohmann::json firstLevel =
        Content(Content("data/static/static_data")["Levels"][0].get<std::string>());
    const int timeLimit = firstLevel["TimeInSec"].get<int>();
    const std::regex won(R"(level 1 won: (\d) stars? in ([0-9.]+) s of (\d+) s)");
    const std::regex lost(R"(level \d+ lost.*)");
    int wins = 0;
    for (const std::string& line : lines) {
        EXPECT_FALSE(std::regex_match(line, lost)) << line;
        std::smatch match;
        if (std::regex_match(line, match, won)) {
            ++wins;
            EXPECT_GE(std::stoi(match[1]), 1) << line;
            EXPECT_LE(std::stod(match[2]), timeLimit) << line;
            EXPECT_EQ(std::stoi(match[3]), timeLimit) << line;
        }
    }
    EXPECT_EQ(wins, 1) << Joined(lines);

    const nlohmann::json save = Save();
    EXPECT_EQ(save["LevelIdx"], 1);
    const double startMoney = Content("data/balance/balance_data")["StartMoney"].get<double>();
    EXPECT_GT(save["Currency"].get<double>(), startMoney);
    EXPECT_EQ(save["Currency"].get<double>(), startMoney + firstLevel["RewardCoins"].get<double>());
}

// A level lost while nobody played: switched on at the failure screen, the bot taps try again, then wins the
// level it failed. The verb and the query answer through the automation driver.
TEST_F(AutoplayRun, SwitchedOnAtTheFailureScreenTheBotTriesAgainAndWins) {
    std::ofstream(folder + "/script.txt") << "frames 30\n"
                                             "tap GameUI/MainMenuScreen/PlayButton\n"
                                             "seconds 95\n"
                                             "get screens\n"
                                             "autoplay maybe\n"
                                             "autoplay on\n"
                                             "seconds 15\n"
                                             "get autoplay\n"
                                             "get player\n"
                                             "autoplay off\n"
                                             "get autoplay\n"
                                             "quit\n";
    const std::vector<std::string> lines = Run("--seed 1 --script " + folder + "/script.txt");
    ASSERT_EQ(lines.size(), 12u) << Joined(lines);
    std::vector<nlohmann::json> answers;
    for (const std::string& line : lines) {
        answers.push_back(nlohmann::json::parse(line));
    }

    bool failedShown = false;
    for (const nlohmann::json& screen : answers[3]["screens"]) {
        failedShown = failedShown || (screen["name"] == "LevelFailedScreen" && screen["shown"].get<bool>());
    }
    ASSERT_TRUE(failedShown) << answers[3].dump();

    EXPECT_FALSE(answers[4]["ok"].get<bool>());
    EXPECT_NE(answers[4]["error"].get<std::string>().find("neither on nor off"), std::string::npos);
    EXPECT_TRUE(answers[5]["autoplay"].get<bool>());

    const nlohmann::json& playing = answers[7];
    EXPECT_TRUE(playing["autoplay"].get<bool>());
    ASSERT_FALSE(playing["wins"].empty()) << playing.dump();
    EXPECT_EQ(playing["wins"][0]["levelIdx"], 0);
    EXPECT_LE(playing["wins"][0]["seconds"].get<double>(), playing["wins"][0]["timeLimit"].get<double>());
    EXPECT_EQ(playing["losses"], 0) << "the loss came before the bot was on";
    EXPECT_GE(answers[8]["player"]["LevelIdx"].get<int>(), 1)
        << "the bot tapped on from the completion screen";
    EXPECT_EQ(answers[8]["player"]["LoosesAmount"], 1);

    const nlohmann::json& stopped = answers[10];
    EXPECT_FALSE(stopped["autoplay"].get<bool>());
    EXPECT_FALSE(stopped["held"].get<bool>()) << "switched off, the bot lets go of the stick";
}

}  // namespace

namespace {

// A demo length must be a number of seconds above 0 and at most 1e9: `nan` passed the old range check and
// its frame count was an undefined cast (the run never ended); the start refuses these and runs nothing.
TEST_F(AutoplayRun, ADemoLengthThatIsNotAFiniteNumberInRangeIsRefusedAtTheStart) {
    for (const char* seconds : {"nan", "inf", "-inf", "1e10", "0", "-1", "ten"}) {
        SCOPED_TRACE(seconds);
        game::testing_support::GameProcess game(
            {"--headless", "--autoplay", "--demo-seconds", seconds, "--data-dir", folder + "/data"},
            folder + "/stderr.txt");
        EXPECT_FALSE(game.ReadLine().has_value()) << "nothing is played";
        EXPECT_NE(game.Wait(), 0);
        EXPECT_NE(game.Log().find("--demo-seconds"), std::string::npos) << game.Log();
    }
    EXPECT_FALSE(Run("--autoplay --demo-seconds 0.5").empty());
    EXPECT_EQ(exitCode, 0);
}

}  // namespace
