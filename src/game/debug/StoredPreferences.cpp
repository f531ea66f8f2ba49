#include "game/debug/StoredPreferences.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/log/Log.h"
#include "engine/storage/Storage.h"

namespace game {

std::string StoredPreferences::Folder() {
    return engine::Storage::Join(engine::Storage::DataFolder(), "Preferences");
}

int StoredPreferences::DeleteAll() {
    namespace fs = std::filesystem;
    const std::string folder = Folder();
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(folder, error))) {
        return 0;
    }
    // Collect first: removing while the directory is being listed is unspecified.
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        // A link is removed as a link; what it points at is never touched.
        if (entry.is_regular_file(error) || entry.is_symlink(error)) {
            files.push_back(entry.path().string());
        }
    }
    int removed = 0;
    for (const std::string& file : files) {
        if (engine::Storage::Remove(file)) {
            ++removed;
        } else {
            engine::Log::Warning("cannot delete the preference file " + file);
        }
    }
    return removed;
}

}  // namespace game
