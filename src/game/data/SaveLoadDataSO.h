#pragma once
// An authored asset that is also the player's saved state: written as one JSON object to the save folder and
// read back over its start values.
//
// The file is "<SaveTypeName()>.json" in Utility::GetDataPath(), one compact JSON object of the type's
// registered fields in registration order. Reading overwrites only the fields that the file holds; members
// that this build does not know are skipped at every depth. A file that is not valid JSON, a field of the
// wrong type, or a file that holds no field this build knows (`{}`) leaves the affected fields at their
// current values, logs one error, keeps a copy of the file as "<name>.json.corrupt-<unix time>" and at once
// writes the repaired save in its place, so nothing is lost even if the game stops before its next save.
// Saves replace the file atomically (temporary file, flush, rename).
//
// Entries that the game cannot use (list entries past the content's count, keyed-table entries whose keys the
// table cannot hold) are left out as the file is parsed, so an oversized save costs neither time nor memory
// and the next save is its normal size; each field that lost entries gets one warning with their count.
//
// A save that exists but could not be read (or whose damaged copy could not be kept) is never overwritten:
// CanOverwriteSave() stays false.

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/data/BaseDataSO.h"

namespace game {

/// Base of the assets that are saved to the device.
class SaveLoadDataSO : public BaseDataSO {
public:
    /// The saved type's full name, which names the file ("Data.PlayerData").
    virtual std::string SaveTypeName() const = 0;
    /// The full path of the save file.
    std::string SavePath() const;

    /// The saved fields as JSON text, without indentation.
    std::string ToJson() const;
    /// Writes the save file (logs its text; creates the folder). A file-system error raises
    /// std::runtime_error.
    virtual void SaveData();
    /// Reads the save file over the current values, if it exists.
    virtual void LoadData();
    /// True once LoadData has read the file (or repaired it, keeping a copy) or found none: only then may a
    /// save replace what is on disk.
    bool CanOverwriteSave() const { return _canOverwrite; }

    /// What of each list and keyed-table field the game can use, by field name.
    struct EntryLimits {
        /// The most entries a list field can have.
        std::map<std::string, size_t> ListLengths;
        /// Whether a keyed-table field can hold a key (given as a number).
        std::map<std::string, std::function<bool(long long)>> Keys;
    };

    /// What a load set right, gathered by field, so each field gets one warning.
    class LoadReport {
    public:
        /// `count` entries of the field were dropped.
        void Dropped(const std::string& field, size_t count);
        /// Something else of the field was set right ("was -6, set to 0").
        void Fixed(const std::string& field, std::string what);
        /// One line per field, in the order the fields were first named.
        std::vector<std::string> Lines() const;

    private:
        struct Field {
            std::string Name;
            size_t Dropped = 0;
            std::vector<std::string> Fixes;
        };
        Field& At(const std::string& name);
        std::vector<Field> _fields;
    };

protected:
    /// The entries a loaded file may bring; by default all.
    virtual EntryLimits SavedEntryLimits() const { return {}; }
    /// Brings values the file held into their valid ranges after a read, noting each field set right in
    /// `report` (which already counts the entries dropped while the file was parsed).
    virtual void CheckLoadedValues(LoadReport& report) { (void)report; }

private:
    bool _canOverwrite = false;
};

}  // namespace game
