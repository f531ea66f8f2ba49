#pragma once
// Haptic feedback for the game's rules: a light tap when a dig stroke touches something buried, a firmer one
// when it comes out of the ground, and the buzz at start. The pulses play through the engine's haptics.

#include "engine/haptics/Haptics.h"

namespace game {

class SharedData;

/// The haptic kinds the rules ask for.
using HapticTypes = engine::haptics::HapticTypes;

/// Plays haptic pulses, subject to the player's vibration switch. A plain service, created once by the entry
/// point with the data hub and injected into the systems that declare it.
class VibrationService {
public:
    explicit VibrationService(SharedData& data);
    VibrationService(const VibrationService&) = delete;
    VibrationService& operator=(const VibrationService&) = delete;

    /// Plays the pattern of that kind if, and only if, the vibration switch (PlayerData.IsVibrationOn) is on.
    void Vibrate(HapticTypes type);
    /// One plain device vibration, whatever the switch says: the buzz the game starts with.
    void VibrateDevice();

private:
    /// The engine's haptics, or null in a scene without them.
    engine::haptics::Haptics* Haptics() const;

    SharedData& _data;
};

}  // namespace game
