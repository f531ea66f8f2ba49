#pragma once
// An authored asset that is also the player's saved state: written as one JSON object to the save folder and
// read back over its start values.
//
// The file is "<SaveTypeName()>.json" in Utility::GetDataPath(), one compact JSON object of the type's
// registered fields in registration order. Reading overwrites only the fields that the file holds; members
// that this build does not know are skipped at every depth. A file that is not valid JSON, or a field of the
// wrong type, leaves the affected fields at their current values, logs one error, keeps a copy of the file
// as "<name>.json.corrupt-<unix time>" and at once writes the repaired save in its place, so nothing is lost
// even if the game stops before its next save. Saves replace the file atomically (temporary file, flush,
// rename).
//
// A save that exists but could not be read (or whose damaged copy could not be kept) is never overwritten:
// CanOverwriteSave() stays false.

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

protected:
    /// Brings values the file held into their valid ranges after a read; each field set right is named in
    /// `warnings`.
    virtual void CheckLoadedValues(std::vector<std::string>& warnings) { (void)warnings; }

private:
    bool _canOverwrite = false;
};

}  // namespace game
