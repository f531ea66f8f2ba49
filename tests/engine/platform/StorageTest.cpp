/*
 * Tests the file storage helpers in a temporary folder: creating the data folder, replacing a file
 * atomically, reporting a failed write and reading a missing file. Each test gets a folder of its
 * own, removed before and after it runs.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/storage/Storage.h"

namespace engine {
namespace {

class StorageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name in the path keeps tests apart when they run at the same time in separate
        // processes.
        folder = (std::filesystem::temp_directory_path() /
                  ("spadework-storage-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                   "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                     .string();
        // Clears what a run that ended before TearDown may have left.
        std::filesystem::remove_all(folder);
        Storage::SetDataFolder(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string folder;
};

TEST_F(StorageFixture, DataFolderIsCreatedAndFilesRoundTrip) {
    EXPECT_EQ(Storage::DataFolder(), folder);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // SaveData doesn't exist yet, so the write has to create it.
    std::string path = Storage::Join(folder, "SaveData/a.json");
    ASSERT_TRUE(Storage::WriteFileAtomic(path, "{\"a\":1}"));
    EXPECT_EQ(Storage::ReadFile(path).value(), "{\"a\":1}");
    ASSERT_TRUE(Storage::WriteFileAtomic(path, "{}"));
    EXPECT_EQ(Storage::ReadFile(path).value(), "{}");
    // The temporary file must not outlive a successful write.
    EXPECT_FALSE(Storage::Exists(path + ".tmp"));
}

TEST_F(StorageFixture, FailedWriteKeepsTheOldFileAndSaysWhy) {
    std::string path = Storage::Join(folder, "save.json");
    ASSERT_TRUE(Storage::WriteFileAtomic(path, "old"));
    // A folder where the temporary file should go makes the write fail before anything is replaced.
    std::filesystem::create_directory(path + ".tmp");
    std::string error;
    EXPECT_FALSE(Storage::WriteFileAtomic(path, "new", &error));
    EXPECT_NE(error.find("save.json"), std::string::npos);
    EXPECT_EQ(Storage::ReadFile(path).value(), "old");
}

TEST_F(StorageFixture, MissingFileReadsAsNothing) {
    EXPECT_FALSE(Storage::ReadFile(folder + "/none").has_value());
}

}  // namespace
}  // namespace engine
