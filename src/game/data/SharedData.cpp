/*
 * Starts the data hub and carries the player's progress to and from the save file. ManualStart
 * prepares the run state and the injected assets, then loads; the pause and quit handlers both go
 * through SaveData, which depends on the outcome of that load. A flag kept between saves limits
 * the failure notice to once per run of failures.
 */
#include "game/data/SharedData.h"

#include <stdexcept>
#include <utility>

#include "engine/log/Log.h"
#include "engine/scene/Reflection.h"
#include "game/core/Utility.h"
#include "game/data/AudioData.h"
#include "game/data/BalanceData.h"
#include "game/data/PlayerData.h"
#include "game/data/RuntimeData.h"
#include "game/data/SceneData.h"
#include "game/data/StaticData.h"

namespace game {

SharedData::SharedData() = default;

// RuntimeData is a unique_ptr and cannot be copied, so the copy holds null until its own
// ManualStart; the notice event and its flag also start fresh.
SharedData::SharedData(const SharedData& other)
    : engine::SceneComponent(other),
      StaticData(other.StaticData),
      BalanceData(other.BalanceData),
      PlayerData(other.PlayerData),
      SceneData(other.SceneData),
      AudioData(other.AudioData) {}

// Defined here, where RuntimeData is a complete type, because the unique_ptr must be able to
// delete it.
SharedData::~SharedData() = default;

void SharedData::ManualStart() {
    engine::Log::Info(Utility::GetDataPath());
    RuntimeData = std::make_unique<game::RuntimeData>();
    RuntimeData->SharedData = engine::Ref<game::SharedData>(this);
    PlayerData->InjectData(*this);
    StaticData->InjectData(*this);
    StaticData->ResetData();
    LoadData();
}

void SharedData::SaveData() {
    if (!PlayerData->CanOverwriteSave()) {
        engine::Log::Warning("The save was not loaded, so the save file is left as it is");
        return;
    }
    PlayerData->IsGameLaunchedBefore = true;
    try {
        PlayerData->SaveData();
    } catch (const std::exception&) {
        // Three failures in a row invoke the notice once: exchange returns false first, then true.
        // The exception still reaches the caller each time.
        if (!std::exchange(_saveFailureNoticed, true)) {
            SaveFailureNotice.Invoke();
        }
        throw;
    }
    _saveFailureNoticed = false;
}

void SharedData::LoadData() {
    PlayerData->LoadData();
}

void SharedData::ResetData() {
    PlayerData->ResetData();
}

void SharedData::OnApplicationPause(bool paused) {
    if (paused) {
        SaveData();
    }
}

void SharedData::OnApplicationQuit() {
    SaveData();
}

/// Registers the authored types of this file with the reflection registry.
void RegisterSharedDataTypes() {
    engine::RegisterComponent<game::SharedData>("SharedData")
        .Field("StaticData", &SharedData::StaticData)
        .Field("BalanceData", &SharedData::BalanceData)
        .Field("PlayerData", &SharedData::PlayerData)
        .Field("SceneData", &SharedData::SceneData)
        .Field("AudioData", &SharedData::AudioData);
}

}  // namespace game
