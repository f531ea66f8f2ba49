/*
 * Switches off the outline of each initialised item whose ScanTimer has just reported done.
 */
#include "game/digging/ScanTimeSystem.h"

#include "engine/render/Outline.h"

namespace game {

void ScanTimeSystem::Run() {
    for (engine::ecs::Entity item : _faded) {
        if (engine::Outline* outline = item.Get<ItemProvider>().Outline.Get()) {
            outline->SetEnabled(false);
        }
    }
}

}  // namespace game
