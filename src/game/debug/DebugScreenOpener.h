#pragma once
// Shows the debug screen once the screens are set up. The scene keeps it on an object that only the Debug
// build mode switches on, so shipped builds never show the overlay.

#include "engine/scene/Object.h"
#include "engine/scene/SceneComponent.h"

namespace game {

class GameUI;

/// Shows GameUI's debug screen when it starts (after GameUI.Init has set every screen up and hidden it).
class DebugScreenOpener : public engine::SceneComponent {
public:
    engine::Ref<GameUI> ui;

    void Start() override;
};

}  // namespace game
