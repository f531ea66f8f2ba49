#pragma once
// The analytics service the systems receive. It reports booster use for the game screen, and assembles the
// parameter sets of two richer events that no rule sends yet (they are built, returned and sent nowhere).

#include <string>
#include <utility>
#include <vector>

#include "game/ui/gameplay/BoosterAnalytics.h"

namespace game {

class SharedData;

/// A plain service, created once by the entry point with the data hub.
class AnalyticService : public IBoosterAnalytics {
public:
    /// Parameter name and value, in order.
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    explicit AnalyticService(SharedData& data);

    /// "level_number" = EventLevelIdx, "map_number" = LevelIdx and "number_of_fails_at_this_level" = the
    /// fails recorded for LevelIdx (0 while there are none), all as decimal text.
    Parameters LogEventWithAllData(const std::string& eventName) const;
    /// The one given parameter, its value as decimal text.
    Parameters LogEventWithParameter(const std::string& eventName, const std::string& parameterName,
                                     int value) const;

    /// Reports "use_booster" with the booster type's name.
    void ReportBoosterUsed(BoosterType type) override;

private:
    SharedData& _data;
};

}  // namespace game
