#pragma once
// The loading screen at start: counts to 100% and closes once start-up is done. Also shows the screen again
// on request.

#include <string>

#include "engine/time/Time.h"

namespace game {

class SharedData;

/// What the service needs of the loading screen (the screen framework's loading screen implements it).
class ILoadingScreen {
public:
    virtual ~ILoadingScreen() = default;
    virtual void SetActive(bool active) = 0;
    virtual void SetLoadingText(const std::string& text) = 0;
    /// Progress bar fill, 0..1.
    virtual void SetProgressFill(float fill) = 0;
};

/// Drives the loading screen.
class LoadGameService {
public:
    LoadGameService(game::SharedData& hub, ILoadingScreen& loadingScreen);

    /// Runs the loading count from 0 to 100 (text "<n>%", fill n / 100), then hides the loading screen. The
    /// count has no visible duration, so the screen closes as soon as start-up is done.
    engine::Task<> StartGameLoad();
    /// Logs "ShowLoadingScreen" and shows the screen at "0%".
    void ShowLoadingScreen();
    void HideLoadingScreen();

private:
    void ShowProgress(int percent);

    game::SharedData* _hub;
    ILoadingScreen* _loadingScreen;
};

}  // namespace game
