#pragma once
// The full-screen loading cover: a progress text and bar. It is shown and hidden by activating its object.

#include <string>

#include "engine/scene/Object.h"
#include "engine/scene/SceneComponent.h"
#include "game/data/LoadGameService.h"

namespace engine::ui {
class Label;
class Image;
}  // namespace engine::ui

namespace game {

/// The loading cover that LoadGameService drives.
class LoadingScreen : public engine::SceneComponent, public ILoadingScreen {
public:
    engine::Ref<engine::ui::Label> loadingProcessText;
    engine::Ref<engine::ui::Image> loadinProgressBar;

    void SetActive(bool active) override;
    void SetLoadingText(const std::string& text) override;
    void SetProgressFill(float fill) override;
};

}  // namespace game
