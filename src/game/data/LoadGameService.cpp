/*
 * Drives the loading screen through its interface: start-up jumps straight to the full count and
 * then hides the screen.
 */
#include "game/data/LoadGameService.h"

#include <fmt/format.h>

#include "engine/log/Log.h"

namespace game {

// Keeps plain pointers to both arguments, so they must outlive the service.
LoadGameService::LoadGameService(game::SharedData& hub, ILoadingScreen& loadingScreen)
    : _hub(&hub), _loadingScreen(&loadingScreen) {}

engine::Task<> LoadGameService::StartGameLoad() {
    // A count of duration 0 reaches its end value on its one update.
    ShowProgress(100);
    HideLoadingScreen();
    // Nothing is awaited above; this statement is what makes the function a coroutine returning a
    // Task.
    co_return;
}

void LoadGameService::ShowLoadingScreen() {
    engine::Log::Info("ShowLoadingScreen");
    _loadingScreen->SetActive(true);
    _loadingScreen->SetLoadingText("0%");
    _loadingScreen->SetProgressFill(0);
}

void LoadGameService::HideLoadingScreen() {
    _loadingScreen->SetActive(false);
}

void LoadGameService::ShowProgress(int percent) {
    _loadingScreen->SetLoadingText(fmt::format("{}%", percent));
    _loadingScreen->SetProgressFill(static_cast<float>(percent) * 0.01f);
}

}  // namespace game
