#pragma once
// The real game and content in an engine of its own, with a private data folder, started against a time
// address of the test's choosing (a loopback time server, or none), and a time server that answers with the
// status and Date header the test sets.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/runtime/Engine.h"
#include "engine/storage/Storage.h"
#include "game/GameBoot.h"
#include "game/core/EntryPoint.h"
#include "game/data/IdleRewardsData.h"
#include "game/data/PlayerData.h"
#include "game/data/SharedData.h"
#include "game/data/StaticData.h"
#include "game/progression/NetworkTimeSettings.h"
#include "game/progression/TimeManagerService.h"
#include "game/ui/framework/GameUI.h"
#include "support/GameModules.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"

namespace game::testing {

/// An HTTP date of Unix milliseconds, as servers write it ("Tue, 14 Nov 2023 22:13:20 GMT").
inline std::string HttpDate(int64_t milliseconds) {
    const std::time_t seconds = static_cast<std::time_t>(milliseconds / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &utc);
    return text;
}

/// A loopback server whose "/time" answers with the status and Date header set here; "/hang" never
/// answers while the server lives.
class TimeServer {
public:
    TimeServer() {
        _server.Server.Get("/time", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(_mutex);
            res.status = _status;
            if (_date) {
                res.set_header("Date", *_date);
            }
            res.set_content("time", "text/plain");
        });
        _server.Start();
    }
    void Answer(int status, std::optional<std::string> date) {
        std::lock_guard lock(_mutex);
        _status = status;
        _date = std::move(date);
    }
    void AnswerTime(int64_t milliseconds) { Answer(200, HttpDate(milliseconds)); }
    std::string Url(const std::string& path = "/time") const { return _server.Url(path); }
    bool WaitForHungRequests(int count) { return _server.WaitForHungRequests(count); }

private:
    engine::testing_support::LoopbackServer _server;
    std::mutex _mutex;
    int _status = 200;
    std::optional<std::string> _date;
};

class ClockGame : public ::testing::Test {
protected:
    /// A moment of the servers' clock: Tue, 14 Nov 2023 22:13:20 GMT.
    static constexpr int64_t kServerTime = 1700000000000;

    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        folder = (engine::testing_support::ProcessTempFolder() / ("spadework-clock-" + name)).string();
        std::filesystem::remove_all(folder);
        engine::Storage::SetDataFolder(folder);
    }
    void TearDown() override {
        engine.reset();
        std::filesystem::remove_all(folder);
    }

    /// Starts the game asking `url` for the time (none when empty), with both timeouts at `timeout` seconds.
    void Boot(const std::string& url, float timeout = 5) {
        engine.reset();
        engine = std::make_unique<game::testing_support::GameEngine>();
        engine->LoadContent();
        for (NetworkTimeSettings* settings : engine->GetAssets().All<NetworkTimeSettings>()) {
            settings->ConnectTimeout = timeout;
            settings->Timeout = timeout;
        }
        SetTimeUrl(*engine, url);
        StartGame(*engine);
    }
    /// The application quits (the game stamps the time key and saves), and the engine goes.
    void Quit() {
        engine->NotifyQuit();
        engine.reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine->Frame(1.0 / 60.0);
        }
    }
    /// Runs frames until the clock has an answer, within a generous bound of real time.
    bool FramesUntilAnswered() {
        return engine::testing_support::RunUntil(
            [this] { Frames(1); },
            [this] { return Clock().State() != TimeManagerService::FetchState::Pending; });
    }
    /// Runs frames until the clock has ticked `ticks` times in all (at most 20 s of game time).
    bool FramesUntilTicks(int ticks) {
        for (int i = 0; i < 1200 && Clock().Ticks() < ticks; ++i) {
            Frames(1);
        }
        return Clock().Ticks() >= ticks;
    }

    EntryPoint& Entry() { return *engine->GetScene().FindObjectOfType<EntryPoint>(); }
    TimeManagerService& Clock() { return *Entry().GetTimeManagerService(); }
    SharedData& Data() { return *engine->GetScene().FindObjectOfType<SharedData>(); }
    PlayerData& Player() { return *Data().PlayerData; }
    GameUI& Ui() { return *engine->GetScene().FindObjectOfType<GameUI>(); }
    /// The idle table of the running game, set to the test's own entries.
    void SetRewards(std::vector<IdleRewardConfig> rewards) {
        Data().StaticData->IdleRewardsData->Rewards = std::move(rewards);
    }
    engine::Json Get(const std::string& what) { return *engine->GetAutomation().Execute("get " + what); }

    std::string folder;
    std::unique_ptr<engine::Engine> engine;
};

}  // namespace game::testing
