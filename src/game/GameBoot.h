#pragma once
// Brings the game up inside an engine: loads the game scene and registers the game's automation queries.

#include <string>

namespace engine {
class Engine;
}

namespace game {

/// Loads the game scene into the engine's scene; its entry point starts the game on the first frame.
void StartGame(engine::Engine& engine);

/// One line about the running game for the headless demo's report.
std::string DescribeForDemo(engine::Engine& engine);

}  // namespace game
