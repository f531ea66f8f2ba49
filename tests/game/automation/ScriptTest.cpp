#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Runs the real executable headless with a script and returns its answer lines as JSON.
class ScriptRun : public ::testing::Test {
protected:
    void SetUp() override {
        folder = (engine::testing_support::ProcessTempFolder() /
                  (std::string("spadework-script-") +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                     .string();
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::vector<nlohmann::json> Run(const std::string& script, const std::string& arguments = "") {
        std::string scriptPath = folder + "/script.txt";
        std::ofstream(scriptPath) << script;
        std::string command = std::string(SPADEWORK_BINARY_DIR) + "/src/app/spadework --headless " +
                              arguments + " --data-dir " + folder + "/data --script " + scriptPath + " 2>" +
                              folder + "/stderr.txt";
        FILE* pipe = popen(command.c_str(), "r");
        EXPECT_NE(pipe, nullptr);
        std::vector<nlohmann::json> answers;
        char buffer[1 << 16];
        std::string line;
        while (pipe && std::fgets(buffer, sizeof(buffer), pipe)) {
            line += buffer;
            if (!line.empty() && line.back() == '\n') {
                answers.push_back(nlohmann::json::parse(line));
                line.clear();
            }
        }
        exitCode = pipe ? pclose(pipe) : -1;
        return answers;
    }

    std::string folder;
    int exitCode = 0;
};

TEST_F(ScriptRun, EveryCommandGetsOneAnswerAndBadOnesDoNotStopTheRun) {
    // Comments and blank lines get no answer, nor does anything after quit, which leaves six.
    // Frame is still 1 in the fifth answer because "frames nine" failed without advancing.
    auto answers =
        Run("frames 1\n# a comment\n\nget state\nfly away\nframes nine\nget time\nquit\nframes 5\n");
    ASSERT_EQ(answers.size(), 6u);
    EXPECT_EQ(answers[0]["frame"], 1);
    EXPECT_EQ(answers[1]["current"], "Init");
    EXPECT_EQ(answers[1]["previous"], "None");
    EXPECT_FALSE(answers[2]["ok"].get<bool>());
    EXPECT_EQ(answers[2]["error"], "unknown verb 'fly'");
    EXPECT_FALSE(answers[3]["ok"].get<bool>());
    EXPECT_EQ(answers[4]["frame"], 1);
    EXPECT_EQ(answers[5]["verb"], "quit");
    EXPECT_EQ(exitCode, 0);
}

// What a player sees has no development panel: `--app-mode` picks the layout, the build's own mode (a
// development build's Debug) without it.
TEST_F(ScriptRun, TheAppModeOptionDecidesWhetherTheDevelopmentPanelShows) {
    struct Case {
        const char* Arguments;
        bool Panel;
    };
    const Case cases[] = {{"", true},
                          {"--app-mode Release", false},
                          {"--app-mode creative", false},
                          {"--app-mode Debug", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Arguments);
        auto answers = Run("frames 30\nget screens\n", c.Arguments);
        ASSERT_EQ(answers.size(), 2u);
        bool panel = false;
        for (const auto& screen : answers[1]["screens"]) {
            panel = panel || (screen["name"] == "DebugScreen" && screen["active"].get<bool>());
        }
        EXPECT_EQ(panel, c.Panel);
    }
    EXPECT_TRUE(Run("frames 1\n", "--app-mode Sideways").empty()) << "an unknown mode is refused";
    EXPECT_NE(exitCode, 0);
}

// Bytes that are not UTF-8 once aborted the game (the error answer echoed them and could not be written),
// losing what was not saved: the line is refused with its bytes escaped and the run goes on to its save.
TEST_F(ScriptRun, ALineThatIsNotUtf8IsRefusedWithItsBytesEscapedAndTheRunGoesOn) {
    auto answers = Run("frames 1\ntap GameUI/\xff\xfeMenu\nframes 1\nquit\n");
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(answers[1]["ok"], false);
    EXPECT_EQ(answers[1]["line"], "tap GameUI/\\xff\\xfeMenu");
    EXPECT_EQ(answers[2]["frame"], 2);
    EXPECT_EQ(answers[3]["ok"], true);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(fs::exists(folder + "/data/SaveData/Data.PlayerData.json"));
}

// A save that cannot be written (a file where its folder should be): the game still pauses and quits, but
// the answers say the save failed, so a script does not take them for acknowledged saves.
TEST_F(ScriptRun, PauseAndQuitWhoseSaveFailsAnswerWithAnErrorAndTheStateTheyLeft) {
    fs::create_directories(folder + "/data");
    std::ofstream(folder + "/data/SaveData") << "in the way";
    auto answers = Run("frames 2\npause\nresume\nquit\n");
    ASSERT_EQ(answers.size(), 4u);
    const nlohmann::json& pause = answers[1];
    EXPECT_EQ(pause["ok"], false) << pause.dump();
    EXPECT_EQ(pause["paused"], true);
    ASSERT_EQ(pause["failures"].size(), 1u) << pause.dump();
    EXPECT_NE(pause["failures"][0].get<std::string>().find("cannot write the save file"), std::string::npos);
    EXPECT_EQ(answers[2]["ok"], true) << "resuming saves nothing";
    EXPECT_EQ(answers[2]["paused"], false);
    EXPECT_EQ(answers[3]["ok"], false);
    EXPECT_EQ(answers[3]["quit"], true);
    std::ifstream inTheWay(folder + "/data/SaveData");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(inTheWay), {}), "in the way");
}

TEST_F(ScriptRun, PauseWritesTheSaveAndASecondRunReadsItBack) {
    auto first = Run("frames 2\npause\nget player\nquit\n");
    ASSERT_EQ(first.size(), 4u);
    std::string save = folder + "/data/SaveData/Data.PlayerData.json";
    ASSERT_TRUE(fs::exists(save));
    EXPECT_TRUE(first[2]["player"]["IsGameLaunchedBefore"].get<bool>());

    // Change the saved money by hand; the next run starts from it.
    nlohmann::ordered_json saved = nlohmann::ordered_json::parse(std::ifstream(save));
    saved["Currency"] = 4321.0;
    std::ofstream(save) << saved.dump();
    auto second = Run("frames 1\nget player\nget schedule\nquit\n");
    ASSERT_EQ(second.size(), 4u);
    EXPECT_EQ(second[1]["player"]["Currency"], 4321.0);
    EXPECT_EQ(second[2]["groups"][0]["name"], " - UPDATE");
}

TEST_F(ScriptRun, EveryReturnToTheForegroundIsAnAppActivationKeptInTheOutbox) {
    auto answers = Run("frames 2\nfocus false\nfocus true\nget analytics\nquit\n");
    ASSERT_EQ(answers.size(), 5u);
    const nlohmann::json& analytics = answers[3];
    EXPECT_TRUE(analytics["activated"].get<bool>());
    EXPECT_TRUE(analytics["initialised"].get<bool>());
    EXPECT_TRUE(analytics["instance"].get<bool>());
    EXPECT_EQ(analytics["activations"], 2) << "the start and the return";
    EXPECT_TRUE(analytics["events"].empty());

    std::ifstream outbox(folder + "/data/Analytics/events.jsonl");
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(outbox, line);) {
        lines.push_back(nlohmann::json::parse(line));
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "fb_mobile_activate_app");
    EXPECT_EQ(lines[1]["name"], "fb_mobile_activate_app");
    EXPECT_EQ(lines[0]["frame"], 1);
}

}  // namespace

namespace {

// The whole loop of a lost level through the real executable, as a player plays it: PLAY, the set-up, the
// clock running out, try again, out of time again, back to the menu. Nothing of the levels stays behind, and
// the save counts both losses.
TEST_F(ScriptRun, ALevelLostTwiceThenLeftLeavesNothingBehindAndCountsTwoLosses) {
    const std::string loseOnce = "seconds 93\nget state\nget screens\n";
    auto answers = Run(
        "frames 60\nget entities\n"
        "tap GameUI/MainMenuScreen/PlayButton\nseconds 2\nget level\n" +
        loseOnce + "tap GameUI/LevelFailedScreen/Panel/TryAgainButton\nseconds 2\nget level\n" + loseOnce +
        "tap GameUI/LevelFailedScreen/Panel/MenuButton\nframes 30\n"
        "get state\nget level\nget entities\nquit\n");
    ASSERT_EQ(answers.size(), 20u);
    for (const auto& a : answers) {
        EXPECT_NE(a["ok"], false) << a.dump();
    }
    const size_t before = answers[1]["count"].get<size_t>();
    EXPECT_TRUE(answers[4]["readyToDig"].get<bool>()) << "the level runs within two seconds";
    EXPECT_EQ(answers[6]["current"], "GameOver");
    EXPECT_TRUE(answers[10]["readyToDig"].get<bool>()) << "tried again";
    EXPECT_EQ(answers[10]["lastLevelIdx"], 0);
    EXPECT_EQ(answers[12]["current"], "GameOver");
    EXPECT_EQ(answers[16]["current"], "MainMenu");
    EXPECT_FALSE(answers[17]["present"].get<bool>());
    // The entities of before, plus the tutorial's requests the two level starts made for a tutorial system.
    size_t requests = 0;
    for (const auto& e : answers[18]["entities"]) {
        requests += e["components"] == nlohmann::json::array({"StartTutorialRequest"}) ? 1 : 0;
    }
    EXPECT_EQ(answers[18]["count"].get<size_t>(), before + requests) << answers[18].dump();

    std::string save = folder + "/data/SaveData/Data.PlayerData.json";
    nlohmann::json saved = nlohmann::json::parse(std::ifstream(save));
    EXPECT_EQ(saved["LoosesAmount"], 2);
    EXPECT_EQ(saved["LevelIdx"], 0);
    EXPECT_TRUE(saved["IsLastlevelWasFailed"].get<bool>());
}

}  // namespace

namespace {

// The tutorial through the real executable from a fresh save: PLAY shows the moving lesson with the hand over
// the stick, the first touch of the stick ends it and digging is taught next; `get tutorial` tells it all.
TEST_F(ScriptRun, TheFirstLevelTeachesMovingAndTheFirstTouchOfTheStickEndsIt) {
    auto answers =
        Run("frames 30\nget tutorial\ntap GameUI/MainMenuScreen/PlayButton\nseconds 2\nget tutorial\n"
            "stick 1 0\nframes 2\nget tutorial\nrelease\nquit\n");
    ASSERT_EQ(answers.size(), 10u);
    for (const auto& a : answers) {
        EXPECT_NE(a["ok"], false) << a.dump();
    }
    EXPECT_EQ(answers[1]["current"], "None");
    EXPECT_EQ(answers[1]["shown"], nlohmann::json::array());

    const nlohmann::json& moving = answers[4];
    EXPECT_EQ(moving["current"], "Movement");
    EXPECT_EQ(moving["shown"], nlohmann::json::array({"Movement"}));
    EXPECT_EQ(moving["timeScale"], 1.0);
    EXPECT_EQ(moving["highlighted"]["button"],
              "GameUI/OneStickControlScreen/MovementTutorial/TutorialButton");
    EXPECT_EQ(moving["states"]["Movement"], false);

    const nlohmann::json& digging = answers[7];
    EXPECT_EQ(digging["states"]["Movement"], true);
    EXPECT_EQ(digging["current"], "DigIt");
    EXPECT_EQ(digging["shown"], nlohmann::json::array({"DigIt"}));
    EXPECT_TRUE(digging["highlighted"].is_null());
    for (const auto& element : digging["elements"]) {
        EXPECT_EQ(element["lifted"], false) << element.dump();
    }
}

}  // namespace
