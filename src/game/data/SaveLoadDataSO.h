#pragma once
// An authored asset that is also the player's saved state: written as one JSON object to the save folder and
// read back over its start values.
//
// The file is "<SaveTypeName()>.json" in Utility::GetDataPath(), one compact JSON object of the type's
// registered fields in registration order. Reading overwrites only the fields that the file holds. A file
// that is not valid JSON, or a field of the wrong type, leaves the affected fields at their current values,
// logs one error and moves the file aside as "<name>.json.corrupt-<unix time>" so nothing is lost; the next
// save writes a fresh file. Saves replace the file atomically (temporary file, flush, rename).

#include <string>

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
};

}  // namespace game
