/*
 * Starts the real executable on broken content and checks that it refuses to run. Each test gets
 * its own temporary folder with a content directory and a known save. A test may fill the
 * directory with links to the shipped files, then damage or remove one, before it runs the game
 * through the shell. Linking has to come before the damage, and the run after both. The checks
 * then use the exit status, the error lines kept from standard error and, in most tests, the
 * save's bytes.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The game started on a copy of the shipped content with one document changed: the copy links every shipped
// file but the changed one, so it costs no disk.
class ContentErrorRun : public ::testing::Test {
protected:
    void SetUp() override {
        folder =
            engine::testing_support::ProcessTempFolder() /
            (std::string("content-error-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted earlier run may have left, since creating a link over an
        // existing one would throw.
        fs::remove_all(folder);
        fs::create_directories(folder / "content");
        fs::create_directories(folder / "data" / "SaveData");
        std::ofstream(folder / "data" / "SaveData" / "Data.PlayerData.json") << kSave;
    }
    void TearDown() override { fs::remove_all(folder); }

    void LinkShippedContent() {
        const fs::path shipped = fs::path(SPADEWORK_BINARY_DIR) / "content";
        // Links to directories are followed, so files behind them are linked one by one and the
        // copy's directories are real ones.
        for (auto it =
                 fs::recursive_directory_iterator(shipped, fs::directory_options::follow_directory_symlink);
             it != fs::recursive_directory_iterator(); ++it) {
            const fs::path copy = folder / "content" / it->path().lexically_relative(shipped);
            if (it->is_directory()) {
                fs::create_directories(copy);
            } else {
                fs::create_symlink(fs::canonical(it->path()), copy);
            }
        }
    }
    // Replaces `from` by `to` in one document of the copy.
    void Change(const std::string& document, const std::string& from, const std::string& to) {
        const fs::path path = folder / "content" / document;
        std::string text = ReadText(path);
        // Only the first occurrence is replaced. A case whose text no longer matches the shipped
        // file fails here.
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << document << " has no " << from;
        text.replace(at, from.size(), to);
        // The document is a link to the shipped file, so writing without removing it first would
        // change the shipped content itself.
        fs::remove(path);
        std::ofstream(path, std::ios::binary) << text;
    }
    // Runs a short script; returns the exit status and keeps the error lines of standard error.
    int Run() {
        const fs::path script = folder / "script.txt";
        // Were the game to start, the pause would write a save, so an unchanged save shows that it
        // never got that far.
        std::ofstream(script) << "frames 5\npause\nquit\n";
        const std::string command =
            std::string(SPADEWORK_BINARY_DIR) + "/src/app/spadework --headless --content " +
            (folder / "content").string() + " --data-dir " + (folder / "data").string() + " --script " +
            script.string() + " >/dev/null 2>" + (folder / "stderr.txt").string();
        const int status = std::system(command.c_str());
        std::istringstream err(ReadText(folder / "stderr.txt"));
        errors.clear();
        for (std::string line; std::getline(err, line);) {
            if (line.starts_with("[error]")) {
                errors.push_back(line);
            }
        }
        // The shell's wait status has to be decoded: an exit code of 1 arrives as 256 on Linux.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    static constexpr const char* kSave = R"({"IsGameLaunchedBefore":true,"Currency":98765.0,"LevelIdx":2})";
    fs::path folder;
    std::vector<std::string> errors;
};

// Each fault stops the game before it starts, with one error naming the file and the field, a non-zero exit
// and the player's save as it was.
struct BadContentCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* Name;
    const char* Document;
    const char* From;
    const char* To;
    const char* Mentions;
};

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class BadContent : public ContentErrorRun, public ::testing::WithParamInterface<BadContentCase> {};

TEST_P(BadContent, StopsTheStartWithOneErrorNamingTheFileAndField) {
    const BadContentCase& c = GetParam();
    LinkShippedContent();
    Change(c.Document, c.From, c.To);
    EXPECT_EQ(Run(), 1);
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find(c.Mentions), std::string::npos) << errors[0];
    EXPECT_EQ(ReadText(folder / "data" / "SaveData" / "Data.PlayerData.json"), kSave);
}

// 4294967296 is 2^32, one more than 32 unsigned bits hold, and 1e400 is beyond the largest double,
// about 1.8e308.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadContent,
    ::testing::Values(
        BadContentCase{
            "NumberPastDouble", "data/items/amphora.json", "\"Points\": 70", "\"Points\": 1e400",
            "data/items/amphora.json, field 'Points': the number 1e400 is past the range of a double"},
        BadContentCase{"IntegerPastItsRange", "data/levels/level_1.json", "\"TimeInSec\": 90",
                       "\"TimeInSec\": 4294967296", "data/levels/level_1.json, field 'TimeInSec'"},
        BadContentCase{"TableKeyPastItsRange", "data/static/static_data.json",
                       "\"keyData\": [\"None\", \"Movement\"", "\"keyData\": [4294967296, \"Movement\"",
                       "static_data.json, field 'TutorDependenceByStep.keyData[0]'"},
        BadContentCase{
            "DuplicateItemId", "data/items/anchor.json", "\"Id\": \"anchor\"", "\"Id\": \"amphora\"",
            "data/items/anchor.json, field 'Id': the item Id 'amphora' is also the Id of the item in"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Nothing is linked here, so the game gets the bare directory made by the set-up.
TEST_F(ContentErrorRun, AnEmptyContentFolderStopsTheStart) {
    EXPECT_EQ(Run(), 1);
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find((folder / "content").string()), std::string::npos) << errors[0];
    EXPECT_EQ(ReadText(folder / "data" / "SaveData" / "Data.PlayerData.json"), kSave);
}

TEST_F(ContentErrorRun, AContentFolderWithoutTheGameSceneStopsTheStart) {
    LinkShippedContent();
    // Removes the link alone; the shipped scene stays.
    fs::remove(folder / "content" / "scenes" / "game.json");
    EXPECT_EQ(Run(), 1);
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("scenes/game"), std::string::npos) << errors[0];
}

}  // namespace
