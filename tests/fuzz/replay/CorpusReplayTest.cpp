// Every input kept in a fuzz target's corpus (fuzz/corpus/<target>/) runs clean through the target's entry
// point, as the libFuzzer program runs it: inputs that once crashed the game or broke a promise stay mended.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/Storage.h"
#include "fuzz/FuzzTargets.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;

class CorpusReplay : public ::testing::TestWithParam<Target> {};

TEST_P(CorpusReplay, EveryInputRunsClean) {
    const Target& target = GetParam();
    const fs::path folder = fs::path(SPADEWORK_FUZZ_CORPUS) / target.Name;
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << "no corpus in " << folder;
    for (const fs::path& file : files) {
        const std::optional<std::string> bytes = engine::Storage::ReadFile(file.string());
        ASSERT_TRUE(bytes.has_value()) << file;
        try {
            target.Run(*bytes);
        } catch (const std::exception& e) {
            ADD_FAILURE() << file.filename().string() << ": " << e.what();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, CorpusReplay, ::testing::ValuesIn(Targets().begin(), Targets().end()),
                         [](const ::testing::TestParamInfo<Target>& info) {
                             return std::string(info.param.Name);
                         });

}  // namespace
}  // namespace fuzz
