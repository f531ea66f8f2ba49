#pragma once
// Base of plain data objects that are created at run time (not authored) and linked to the data hub.

#include "engine/scene/Object.h"

namespace game {

class SharedData;

/// A run-time data object linked to the scene's data hub.
class BaseData {
public:
    virtual ~BaseData() = default;

    /// The hub that created the object.
    engine::Ref<game::SharedData> SharedData;

    /// Writes the object to storage; nothing by default.
    virtual void SaveData() {}
    /// Reads the object from storage; nothing by default.
    virtual void LoadData() {}
};

}  // namespace game
