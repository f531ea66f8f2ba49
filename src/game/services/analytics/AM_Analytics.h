#pragma once
// The play events the game reports to AppMetrica. Each report is one event whose parameters are a JSON object
// with a single entry, such as "level_failed" with {"5":"None"}, and one green line in the log. The game
// rules that own the moments call these directly; a report never fails or holds up its caller.

#include <string>

#include "engine/scene/SceneComponent.h"
#include "game/data/BoosterData.h"
#include "game/data/UpgradeData.h"

namespace game {

/// Sits on the analytics object; all of its operations are static.
class AM_Analytics : public engine::SceneComponent {
public:
    /// A level was completed; `level` is the player's EventLevelIdx, reported one-based.
    static void OnLevelComplete(int level);
    /// A level was failed; `level` is the player's EventLevelIdx, reported one-based.
    static void OnLevelFailed(int level);
    /// A booster was used: its type's name.
    static void OnUseBooster(BoosterType type);
    /// An upgrade was bought: its type's name and the level reached.
    static void OnUpgrade(UpgradeType type, int level);
    /// Writes "[Analytics] >> key : value" to the log in green.
    static void Log(const std::string& key, const std::string& value);
    /// The duration from `start` to `end` rounded up to whole tens of seconds, never negative.
    static int RoundTime(float start, float end);

private:
    /// Reports `name` with the one-entry parameter object {key: value}, then logs both.
    static void ReportEvent(const std::string& name, const std::string& key, const std::string& value);
};

}  // namespace game
