/*
 * Registers the game states with the reflection registry, giving each enumerator the name it is
 * known by there.
 */
#include "game/data/GameStateType.h"

#include "engine/scene/Reflection.h"

namespace game {

/// Registers the authored types of this file with the reflection registry.
void RegisterGameStateTypeTypes() {
    // The quoted names are independent of the enumerators, so a new state needs its own pair here
    // and renaming an enumerator leaves its registered name unchanged.
    engine::RegisterEnum<GameStateType>("GameStateType", {{"None", GameStateType::None},
                                                          {"Init", GameStateType::Init},
                                                          {"Level", GameStateType::Level},
                                                          {"GameOver", GameStateType::GameOver},
                                                          {"LevelComplete", GameStateType::LevelComplete},
                                                          {"Pause", GameStateType::Pause},
                                                          {"MainMenu", GameStateType::MainMenu}});
}

}  // namespace game
