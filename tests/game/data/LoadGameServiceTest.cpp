/*
 * Runs LoadGameService against a fake screen that records the calls it gets, then compares the
 * recorded texts, fills and visibility. The SharedData passed in is bare: it has no assets and is
 * not started.
 */
#include <gtest/gtest.h>

#include "DataTestContent.h"
#include "game/data/LoadGameService.h"

namespace game {
namespace {

class RecordingLoadingScreen : public ILoadingScreen {
public:
    void SetActive(bool active) override { Active = active; }
    void SetLoadingText(const std::string& text) override { Texts.push_back(text); }
    void SetProgressFill(float fill) override { Fills.push_back(fill); }

    // Starts out visible so that hiding it shows as a change; the test for showing the screen sets
    // it to false first.
    bool Active = true;
    std::vector<std::string> Texts;
    std::vector<float> Fills;
};

TEST(LoadGameService, StartGameLoadCountsToAHundredAndHidesTheScreen) {
    engine::Scene scene;
    SharedData& hub = scene.CreateObject("SharedData").AddComponent<SharedData>();
    RecordingLoadingScreen screen;
    LoadGameService service(hub, screen);

    engine::Task<> load = service.StartGameLoad();

    // Nothing steps the scene between the call and this check, so the load has to finish before
    // StartGameLoad returns.
    EXPECT_TRUE(load.IsCompleted());
    // Comparing the whole list also proves that there was exactly one update, with no steps in
    // between.
    EXPECT_EQ(screen.Texts, std::vector<std::string>{"100%"});
    EXPECT_EQ(screen.Fills, std::vector<float>{1.0f});
    EXPECT_FALSE(screen.Active);
}

TEST(LoadGameService, ShowLoadingScreenStartsAtZero) {
    testing::LogCatcher log;
    engine::Scene scene;
    SharedData& hub = scene.CreateObject("SharedData").AddComponent<SharedData>();
    RecordingLoadingScreen screen;
    screen.Active = false;
    LoadGameService service(hub, screen);

    service.ShowLoadingScreen();

    EXPECT_TRUE(screen.Active);
    EXPECT_EQ(screen.Texts, std::vector<std::string>{"0%"});
    EXPECT_EQ(screen.Fills, std::vector<float>{0.0f});
    // The service logs one Info line here; the catcher was made before the service so that nothing
    // is missed.
    EXPECT_EQ(log.Lines(engine::LogLevel::Info), std::vector<std::string>{"ShowLoadingScreen"});
    service.HideLoadingScreen();
    EXPECT_FALSE(screen.Active);
}

}  // namespace
}  // namespace game
