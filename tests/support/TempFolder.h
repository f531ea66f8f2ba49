#pragma once
// A temporary folder of this test process's own, so test programs (and several checkouts testing at once on
// one machine) never share their data folders and pictures.

#include <unistd.h>

#include <filesystem>
#include <string>

namespace engine::testing_support {

/// "<system temporary folder>/spadework-tests-<process id>", made on first use and removed with what it
/// holds when the process ends.
inline const std::filesystem::path& ProcessTempFolder() {
    struct Folder {
        std::filesystem::path Path =
            std::filesystem::temp_directory_path() / ("spadework-tests-" + std::to_string(::getpid()));
        Folder() { std::filesystem::create_directories(Path); }
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(Path, ec);
        }
    };
    static const Folder folder;
    return folder.Path;
}

}  // namespace engine::testing_support
