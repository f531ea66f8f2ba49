/*
 * Turns a start request into a shown level once a current, inited level exists.
 */
#include "game/flow/StartLevelSystem.h"

#include "engine/scene/SceneObject.h"
#include "game/data/SceneData.h"
#include "game/ui/gameplay/GameScreen.h"

namespace game {

void StartLevelSystem::Run() {
    for (engine::ecs::Entity request : _requests) {
        for (engine::ecs::Entity level : _levels) {
            (void)level;
            // The backdrop is optional; a scene without one still starts the level.
            if (const auto& backdrop = _data->SceneData->LevelPoint) {
                backdrop->GetObject().SetActive(false);
            }
            // Deleted only inside the level loop, so an unmatched request survives to the next
            // run.
            request.Del<StartLevelRequest>();
            _world->NewEntity().Get<StartWorldSoundRequest>();
            _gameUI->GameScreen->SetShowState(true);
            break;  // one request starts one level
        }
    }
}

}  // namespace game
