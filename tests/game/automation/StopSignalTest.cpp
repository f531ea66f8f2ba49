#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using game::testing_support::GameProcess;

// SIGINT and SIGTERM sent to the real executable: it must quit as a closed window does, whatever it was
// doing, write the save and end with 128 + the signal.
class StopSignalRun : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        folder = (engine::testing_support::ProcessTempFolder() / ("spadework-signal-" + name)).string();
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::unique_ptr<GameProcess> Start(std::vector<std::string> arguments) {
        arguments.insert(arguments.end(), {"--data-dir", folder + "/data"});
        return std::make_unique<GameProcess>(arguments, folder + "/stderr.txt");
    }
    std::optional<nlohmann::json> Answer(GameProcess& game) {
        std::optional<std::string> line = game.ReadLine();
        return line ? std::optional(nlohmann::json::parse(*line)) : std::nullopt;
    }
    std::optional<nlohmann::json> Save() const {
        std::ifstream file(folder + "/data/SaveData/Data.PlayerData.json");
        if (!file) {
            return std::nullopt;
        }
        return nlohmann::json::parse(file);
    }
    // The save texts the log shows after the line that names the signal (the game logs each save it writes).
    static std::vector<nlohmann::json> SavesLoggedAfter(const std::string& log,
                                                        const std::string& signalLine) {
        std::vector<nlohmann::json> saves;
        const size_t from = log.find(signalLine);
        if (from == std::string::npos) {
            return saves;
        }
        std::istringstream lines(log.substr(from));
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with("{") && line.find("\"Currency\"") != std::string::npos) {
                saves.push_back(nlohmann::json::parse(line));
            }
        }
        return saves;
    }

    std::string folder;
};

struct ModeCase {
    const char* Name;
    std::vector<std::string> Arguments;
    int Signal;
    const char* Running;  // a log line that shows the game is running its frames

    friend void PrintTo(const ModeCase& c, std::ostream* out) { *out << c.Name; }
};

class StopSignalModes : public StopSignalRun, public ::testing::WithParamInterface<ModeCase> {};

// In every mode the signal ends the run in order: the log names it, the save is written after it (the save
// on disk is the one logged then) and the exit code is 128 + the signal.
TEST_P(StopSignalModes, QuitAsAClosedWindowDoesAndSave) {
    const ModeCase& c = GetParam();
    auto game = Start(c.Arguments);
    ASSERT_TRUE(game->WaitForLog(c.Running)) << game->Log();
    game->Signal(c.Signal);
    EXPECT_EQ(game->Wait(), 128 + c.Signal) << game->Log();

    const std::string signalLine = std::string(c.Signal == SIGINT ? "SIGINT" : "SIGTERM") + " received";
    const std::string log = game->Log();
    ASSERT_NE(log.find(signalLine), std::string::npos) << log;
    std::vector<nlohmann::json> saves = SavesLoggedAfter(log, signalLine);
    ASSERT_EQ(saves.size(), 1u) << "one save, at the quit: " << log;
    std::optional<nlohmann::json> saved = Save();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(*saved, saves.front());
    EXPECT_TRUE((*saved)["IsGameLaunchedBefore"].get<bool>());
}

INSTANTIATE_TEST_SUITE_P(
    Table, StopSignalModes,
    // The window start runs the same loop as --offscreen (without a display it plays the autoplay demo).
    ::testing::Values(ModeCase{"Offscreen", {"--offscreen"}, SIGINT, "renderer:"},
                      ModeCase{"HeadlessDemo", {"--headless", "--demo-seconds", "100000"}, SIGTERM, "t=1.0s"},
                      ModeCase{"Autoplay",
                               {"--headless", "--autoplay", "--demo-seconds", "100000"},
                               SIGINT,
                               "Autoplay: level 1 started"}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.Name); });

// A script's `frames` of an hour used to run on deaf to the signal (and `frames 2147483647` for 46 hours):
// the signal stops it at the next frame, its answer tells the frame reached, and the progress made before it
// is in the save.
TEST_F(StopSignalRun, ALongFramesCommandStopsAtTheSignalAndTheProgressIsSaved) {
    const std::string script = folder + "/script.txt";
    // PLAY, then the long run: the level's set-up, logged, shows that the long run has begun.
    std::ofstream(script) << "frames 30\ncheat CheatGetMoney\nframes 2\nget player\n"
                             "tap GameUI/MainMenuScreen/PlayButton\nframes 216000\nget time\n";
    auto game = Start({"--headless", "--app-mode", "Debug", "--script", script});
    std::vector<nlohmann::json> answers;
    for (int i = 0; i < 5; ++i) {
        std::optional<nlohmann::json> answer = Answer(*game);
        ASSERT_TRUE(answer.has_value()) << game->Log();
        ASSERT_EQ((*answer)["ok"], true) << answer->dump();
        answers.push_back(*answer);
    }
    ASSERT_TRUE(game->WaitForLog("InitTerrain_3"));
    game->Signal(SIGTERM);
    std::optional<nlohmann::json> frames = Answer(*game);
    ASSERT_TRUE(frames.has_value()) << game->Log();
    EXPECT_EQ((*frames)["verb"], "frames");
    EXPECT_GT((*frames)["frame"].get<int>(), 32);
    EXPECT_LT((*frames)["frame"].get<int>(), 32 + 216000);
    EXPECT_FALSE(Answer(*game).has_value()) << "nothing after the quit";
    EXPECT_EQ(game->Wait(), 128 + SIGTERM);

    const double money = answers[3]["player"]["Currency"].get<double>();
    EXPECT_GT(money, 0) << "the cheat paid";
    std::optional<nlohmann::json> saved = Save();
    ASSERT_TRUE(saved.has_value()) << game->Log();
    EXPECT_EQ((*saved)["Currency"].get<double>(), money);
}

// A script read from standard input waits for its next line; SIGINT (Ctrl+C in a terminal) ends the wait and
// the run, with the save written.
TEST_F(StopSignalRun, AScriptWaitingForItsNextLineQuitsAtTheSignal) {
    auto game = Start({"--headless", "--app-mode", "Debug", "--script", "-"});
    game->Send("frames 30\ncheat CheatGetMoney\nframes 2\nget player\n");
    std::optional<nlohmann::json> player;
    for (int i = 0; i < 4; ++i) {
        player = Answer(*game);
        ASSERT_TRUE(player.has_value()) << game->Log();
    }
    game->Signal(SIGINT);
    EXPECT_EQ(game->Wait(), 128 + SIGINT) << game->Log();
    std::optional<nlohmann::json> saved = Save();
    ASSERT_TRUE(saved.has_value()) << game->Log();
    EXPECT_EQ((*saved)["Currency"], (*player)["player"]["Currency"]);
    EXPECT_NE(game->Log().find("SIGINT received"), std::string::npos);
}

}  // namespace
