#pragma once
// The persistent data folder and whole-file reads and writes. Everything the game keeps on the device goes
// through here, so a phone or browser front end replaces this one module.

#include <optional>
#include <string>

namespace engine {

class Storage {
public:
    /// The persistent data folder: the one set by SetDataFolder (the --data-dir option), else
    /// $XDG_DATA_HOME/spadework, else ~/.local/share/spadework. Created on first use.
    static const std::string& DataFolder();
    static void SetDataFolder(std::string folder);

    /// Joins a folder and a relative path with one slash.
    static std::string Join(const std::string& folder, const std::string& relative);
    static bool Exists(const std::string& path);
    /// Creates the folder and its parents; true when it exists afterwards.
    static bool CreateFolder(const std::string& path);
    /// The whole file, or nothing when it cannot be read.
    static std::optional<std::string> ReadFile(const std::string& path);
    /// Writes the whole file so that a crash mid-write never leaves a truncated file: the text goes to a
    /// temporary file in the same folder, is flushed to disk, and then replaces the old file by rename.
    static bool WriteFileAtomic(const std::string& path, const std::string& contents,
                                std::string* error = nullptr);
    /// Renames a file; false (and *error) when it fails.
    static bool Rename(const std::string& from, const std::string& to, std::string* error = nullptr);
    static bool Remove(const std::string& path);

    /// The folder of the running executable, or "" when the system does not say.
    static std::string ExecutableFolder();
    /// Names the running executable's build: its size and modification time, so it changes whenever the
    /// program is rebuilt or replaced. Caches of what the program's own code makes are kept under it. ""
    /// when the system does not say.
    static std::string ExecutableStamp();
    /// The content folder of a program installed or built at `start` (its executable's folder): the first of
    /// `<folder>/content` and `<folder>/share/spadework/content`, for `start` and then each folder above it,
    /// that holds `marker` (a file every content folder of the program has, such as "scenes/game.json").
    /// A packaged game keeps its content beside the executable, an installed one under share/, and the build
    /// tree gathers it in its top folder. "" when there is none.
    static std::string FindContentFolder(const std::string& start, const std::string& marker);
};

}  // namespace engine
