/*
 * Answers the debug screen's two events: both play the click sound, and the control button first
 * steps the first shovel to its next look. Init ties the handlers to the screen, and the
 * subscriptions it stores keep them connected.
 */
#include "game/debug/DebugScreenSystem.h"

#include "game/data/Sounds.h"
#include "game/debug/DebugScreen.h"

namespace game {

void DebugScreenSystem::Init() {
    DebugScreen* screen = _gameUi ? _gameUi->DebugScreen.Get() : nullptr;
    if (!screen) {
        return;
    }
    _subscriptions.push_back(
        screen->ChangeCameraButtonClick.Subscribe([this] { OnChangeCameraButtonClick(); }));
    _subscriptions.push_back(
        screen->ChangeControlButtonClick.Subscribe([this] { OnChangeControlButtonClick(); }));
}

void DebugScreenSystem::OnChangeCameraButtonClick() {
    if (_audioService) {
        _audioService->Play(Sounds::UiClickSound);
    }
}

void DebugScreenSystem::OnChangeControlButtonClick() {
    for (engine::ecs::Entity entity : _shovels) {
        const auto& skins = entity.Get<ShovelProvider>().ShovelSkins;
        if (skins.empty()) {
            break;
        }
        // With three skins the index runs 0, 1, 2 and then back to 0; the test also catches an
        // index left too high by a longer list.
        ++_shovelNum;
        if (_shovelNum >= static_cast<int>(skins.size())) {
            _shovelNum = 0;
        }
        // Switching every skin off first means the one shown before need not be known, whichever
        // it was.
        for (const ObjectRef& skin : skins) {
            if (engine::SceneObject* object = skin.Get()) {
                object->SetActive(false);
            }
        }
        if (engine::SceneObject* object = skins[static_cast<size_t>(_shovelNum)].Get()) {
            object->SetActive(true);
        }
        // Only the first shovel.
        break;
    }
    if (_audioService) {
        _audioService->Play(Sounds::UiClickSound);
    }
}

}  // namespace game
