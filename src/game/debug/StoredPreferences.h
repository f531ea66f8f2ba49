#pragma once
// The device's small stored preferences, kept apart from the save file: one file per entry in the
// "Preferences" folder of the data folder. Resetting the game deletes them; the save file, the log and the
// terrain changes are left alone.

#include <string>

namespace game {

/// The preference files of the data folder.
class StoredPreferences {
public:
    /// "<data folder>/Preferences".
    static std::string Folder();
    /// Deletes every file directly in Folder() (sub-folders and anything outside it stay); returns how many
    /// went.
    static int DeleteAll();
};

}  // namespace game
