#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/storage/Storage.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

class StorageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        folder = (engine::testing_support::ProcessTempFolder() /
                  ("spadework-storage-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                   "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                     .string();
        std::filesystem::remove_all(folder);
        Storage::SetDataFolder(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string folder;
};

TEST_F(StorageFixture, DataFolderIsCreatedAndFilesRoundTrip) {
    EXPECT_EQ(Storage::DataFolder(), folder);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    std::string path = Storage::Join(folder, "SaveData/a.json");
    ASSERT_TRUE(Storage::WriteFileAtomic(path, "{\"a\":1}"));
    EXPECT_EQ(Storage::ReadFile(path).value(), "{\"a\":1}");
    ASSERT_TRUE(Storage::WriteFileAtomic(path, "{}"));
    EXPECT_EQ(Storage::ReadFile(path).value(), "{}");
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

TEST_F(StorageFixture, ReadsWholeFilesOfAnySize) {
    for (size_t size : {size_t{0}, size_t{1}, size_t{4095}, size_t{4096}, size_t{4097}, size_t{3} << 20}) {
        SCOPED_TRACE(std::to_string(size) + " bytes");
        std::string bytes(size, '\0');
        for (size_t i = 0; i < size; ++i) {
            bytes[i] = static_cast<char>((i * 7919) >> 3);
        }
        const std::string path = Storage::Join(folder, "file.bin");
        ASSERT_TRUE(Storage::WriteFileAtomic(path, bytes));
        std::optional<std::string> read = Storage::ReadFile(path);
        ASSERT_TRUE(read.has_value());
        EXPECT_TRUE(*read == bytes);
    }
    // Files that do not say their size are read to their end; a folder reads as an empty file.
    std::optional<std::string> status = Storage::ReadFile("/proc/self/status");
    ASSERT_TRUE(status.has_value());
    EXPECT_NE(status->find("VmRSS"), std::string::npos);
    EXPECT_EQ(Storage::ReadFile(folder), std::optional<std::string>(""));
}

// Where a program finds its content: beside its executable, under share/ of an install, or in a folder
// above it (the build tree), always the nearest one that holds the marker.
TEST_F(StorageFixture, ContentIsFoundBesideOrAboveTheExecutable) {
    namespace fs = std::filesystem;
    auto content = [&](const fs::path& at) {
        fs::create_directories(at / "scenes");
        Storage::WriteFileAtomic((at / "scenes" / "game.json").string(), "{}");
        return at.lexically_normal().string();
    };
    const fs::path root = folder;
    fs::create_directories(root / "build" / "src" / "app");
    fs::create_directories(root / "usr" / "bin");
    fs::create_directories(root / "game");
    fs::create_directories(root / "build" / "content");  // a folder without the marker does not count
    const std::string built = content(root / "content");
    const std::string installed = content(root / "usr" / "share" / "spadework" / "content");
    const std::string packaged = content(root / "game" / "content");

    struct Case {
        fs::path Start;
        std::string Expected;
    };
    const Case cases[] = {
        {root / "build" / "src" / "app", built},
        {root / "usr" / "bin", installed},
        {root / "game", packaged},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Storage::FindContentFolder(c.Start.string(), "scenes/game.json"), c.Expected) << c.Start;
    }
    EXPECT_EQ(Storage::FindContentFolder((root / "build").string(), "scenes/missing.json"), "");
    EXPECT_EQ(Storage::FindContentFolder("", "scenes/game.json"), "");
}

TEST(Storage, TheExecutableFolderHoldsThisProgram) {
    const std::string exe = Storage::ExecutableFolder();
    ASSERT_FALSE(exe.empty());
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(exe) / "test_engine_storage"));
    // The build's stamp: the program's size leads it, and it stays the same while the program runs.
    const std::string stamp = Storage::ExecutableStamp();
    EXPECT_EQ(stamp.substr(0, stamp.find('-')),
              std::to_string(std::filesystem::file_size(std::filesystem::path(exe) / "test_engine_storage")));
    EXPECT_EQ(Storage::ExecutableStamp(), stamp);
}

}  // namespace
}  // namespace engine
