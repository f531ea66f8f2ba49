#pragma once
// The scene's data hub: one scene object that holds the configuration assets, the player's progress and the
// per-run state. Every system and service reaches data through it. It also saves the progress when the
// application goes to the background and when it quits.

#include <memory>

#include "engine/core/Event.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneComponent.h"

namespace game {

class StaticData;
class BalanceData;
class PlayerData;
class RuntimeData;
class SceneData;
class AudioData;

/// The data hub.
class SharedData : public engine::SceneComponent {
public:
    engine::AssetRef<game::StaticData> StaticData;
    engine::AssetRef<game::BalanceData> BalanceData;
    engine::AssetRef<game::PlayerData> PlayerData;
    /// Created by ManualStart; a copy of the hub starts without one.
    std::unique_ptr<game::RuntimeData> RuntimeData;
    engine::Ref<game::SceneData> SceneData;
    engine::AssetRef<game::AudioData> AudioData;
    /// Raised by the first save that fails after a good one (or after the start), so the player is told
    /// once; every later save tries again.
    engine::Event<> SaveFailureNotice;

    SharedData();
    SharedData(const SharedData& other);
    ~SharedData() override;

    /// Start-up, once, before any system exists: logs the save folder, creates RuntimeData, applies the
    /// player's start values, builds the static lookup tables and loads the save over the start values.
    void ManualStart();
    /// Marks the game as launched and writes the save file; does nothing (with a warning) unless the save
    /// was loaded or found absent, so a start that failed never replaces the player's file. A file-system
    /// error still raises std::runtime_error (the old file stays as it was).
    void SaveData();
    /// Reads the save file over the current progress.
    void LoadData();
    /// The player data's reset operation.
    void ResetData();

    /// Saves when the application goes to the background (not when it comes back).
    void OnApplicationPause(bool paused) override;
    /// Saves when the application quits.
    void OnApplicationQuit() override;

private:
    bool _saveFailureNoticed = false;
};

}  // namespace game
