#pragma once
// The automation queries of the feedback services: "get haptics" (what the player would have felt) and
// "get effects" (the effects and floating texts on show).

namespace engine {
class ModuleHost;
}

namespace game {

/// Registers "get haptics", the engine's answer with the player's vibration switch added, and "get effects".
void RegisterFeedbackQueries(engine::ModuleHost& engine);

}  // namespace game
