#pragma once
// Where the network clock asks for the time, and how long it waits for an answer.

#include <string>

#include "engine/scene/Assets.h"

namespace game {

/// Configuration asset (content: settings/network_time). `Url` is any web address whose server sends a
/// standard Date header; empty asks nobody, and the clock then stays unknown for the run. The two timeouts
/// (seconds) keep a server that never answers from holding the request, and with it the game's quit, open.
class NetworkTimeSettings : public engine::Asset {
public:
    std::string Url;
    float ConnectTimeout = 5;
    float Timeout = 10;
};

/// The content's settings of the network clock, or the defaults when the content has none.
NetworkTimeSettings FindNetworkTimeSettings(const engine::Assets& assets);

}  // namespace game
