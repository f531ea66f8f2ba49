/*
 * Passes loading progress on to the label and image of the loading cover, with text and fill
 * unchanged. Either widget may be unset, and its update is then skipped.
 */
#include "game/ui/framework/LoadingScreen.h"

#include "engine/scene/Reflection.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace game {

// Switches the whole object, so the cover appears and disappears at once, without a show or hide
// animation.
void LoadingScreen::SetActive(bool active) {
    GetObject().SetActive(active);
}

void LoadingScreen::SetLoadingText(const std::string& text) {
    if (loadingProcessText) {
        loadingProcessText->SetText(text);
    }
}

void LoadingScreen::SetProgressFill(float fill) {
    if (loadinProgressBar) {
        loadinProgressBar->SetFillAmount(fill);
    }
}

/// Registers the authored types of this file with the reflection registry.
void RegisterLoadingScreenTypes() {
    engine::RegisterComponent<LoadingScreen>("LoadingScreen")
        .Field("loadingProcessText", &LoadingScreen::loadingProcessText)
        .Field("loadinProgressBar", &LoadingScreen::loadinProgressBar);
}

}  // namespace game
