#pragma once
// The authored AppMetrica settings of the game.

#include <string>

#include "engine/scene/Assets.h"

namespace game {

/// Configuration asset: the application's AppMetrica API key, in UUID form (36 characters).
class AppMetricaSettings : public engine::Asset {
public:
    std::string ApiKey;
};

}  // namespace game
