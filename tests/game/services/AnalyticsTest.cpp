/*
 * Checks that game events sent through AM_Analytics become the right reports and log lines, and
 * that the Facebook and AppMetrica SDKs start, retry and deliver them. The AnalyticsTest fixture
 * builds an engine in Start and steps it with Frames, so a test can change the SDKs between
 * start-up and the first frame, which is when the Facebook side initialises. The
 * AnalyticServiceTest fixture works on the booted game instead, where reports also come from the
 * game screen. Results are read back from the engine's SDK objects, the captured log, the outbox
 * file or a local HTTP server.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "game/core/EntryPoint.h"
#include "game/data/BoosterData.h"
#include "game/data/PlayerData.h"
#include "game/flow/GameBootFixture.h"
#include "game/services/analytics/AM_Analytics.h"
#include "game/services/analytics/AnalyticService.h"
#include "game/services/analytics/Analytics.h"
#include "game/services/analytics/AnalyticsInitializer.h"
#include "game/services/analytics/AppMetricaActivator.h"
#include "game/services/analytics/AppMetricaSettings.h"
#include "game/services/analytics/FB_Analytics.h"
#include "game/ui/framework/GameUI.h"
#include "game/ui/gameplay/GameScreen.h"
#include "support/GameModules.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::testing_support::LogCapture;
using nlohmann::json;

// Null while nothing has been reported. The pointer leads into the SDK's own event list, so the
// tests read it at once and do not keep it across another report.
const engine::sdk::ReportedEvent* LastEvent(engine::Engine& engine) {
    const auto& events = engine.GetAppMetrica().ReportedEvents();
    return events.empty() ? nullptr : &events.back();
}

// An engine with the shipped content and the analytics started as the game starts them, without the game
// scene; `settings` chooses where the SDKs keep their events.
class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder carries the running test's name, so tests that share the process folder do
        // not touch each other's files. Clearing it first drops what an aborted run left behind;
        // remove_all accepts a folder that does not exist.
        folder = engine::testing_support::ProcessTempFolder() /
                 (std::string("spadework-analytics-") +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
    }
    void TearDown() override {
        // The engine goes before the folder, so that nothing it owns still has a file open there
        // when the folder is deleted.
        engine.reset();
        fs::remove_all(folder);
    }
    // Content is loaded before the analytics start, because both starters look up their template
    // or settings among the assets. No frame is run here, so the components have not yet had their
    // first frame when a test gets the engine back.
    engine::Engine& Start(engine::sdk::SdkSettings sdk = {}) {
        engine::Engine::Settings settings = engine::testing_support::TestSettings();
        settings.Sdk = std::move(sdk);
        engine = std::make_unique<game::testing_support::GameEngine>(settings);
        engine->LoadContent();
        AnalyticsInitializer::Init(engine->GetAssets(), engine->GetScene());
        AppMetricaActivator::Activate(engine->GetAssets(), engine->GetAppMetrica());
        return *engine;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine->Frame(1.0 / 60.0);
        }
    }
    // One return to the foreground. The first half, going to the background, tries nothing; the
    // second half makes the Facebook side activate, or initialise again if that failed before.
    void FocusLostAndBack() {
        engine->NotifyPause(true);
        engine->NotifyPause(false);
    }

    // Only a path at first: SetUp deletes the folder but does not create it.
    fs::path folder;
    std::unique_ptr<engine::Engine> engine;
};

// Level events use the level's number as key, which is the index plus one: index 0 gives "1" and
// index 4 gives "5". Events without a second part carry the text None as value, while the upgrade
// puts its number there, so 3 becomes "3".
TEST_F(AnalyticsTest, EachReportIsOneEventWithOneEntryAndAGreenLogLine) {
    struct Case {
        const char* What;
        // Held back as a function because the table is built before Start has made the engine, and
        // because the event count must be taken just before the report.
        std::function<void()> Report;
        const char* Name;
        const char* Json;
    };
    const Case cases[] = {
        {"first level completed", [] { AM_Analytics::OnLevelComplete(0); }, "level_complete",
         R"({"1":"None"})"},
        {"level index 4 failed", [] { AM_Analytics::OnLevelFailed(4); }, "level_failed", R"({"5":"None"})"},
        {"dynamite", [] { AM_Analytics::OnUseBooster(BoosterType::Dynamite); }, "use_booster",
         R"({"Dynamite":"None"})"},
        {"big shovel", [] { AM_Analytics::OnUseBooster(BoosterType::BigShovel); }, "use_booster",
         R"({"BigShovel":"None"})"},
        {"speed upgrade", [] { AM_Analytics::OnUpgrade(UpgradeType::Speed, 3); }, "upgrade",
         R"({"Speed":"3"})"},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // A new capture for each case, so that Texts holds this report's line alone and a second
        // info line would fail the comparison.
        LogCapture log;
        size_t before = engine->GetAppMetrica().ReportedEvents().size();
        c.Report();
        // An assert, since LastEvent is dereferenced next and would be null on an empty list.
        ASSERT_EQ(engine->GetAppMetrica().ReportedEvents().size(), before + 1);
        EXPECT_EQ(LastEvent(*engine)->Name, c.Name);
        EXPECT_EQ(LastEvent(*engine)->Parameters, c.Json);
        EXPECT_EQ(log.Texts(engine::LogLevel::Info),
                  std::vector<std::string>{std::string("<color=green>[Analytics] >> ") + c.Name + " : " +
                                           c.Json + "</color>"});
    }
}

// Builds no engine, so the format of the line is checked apart from any reporting.
TEST(AM_Analytics, LogWritesTheGreenLine) {
    LogCapture log;
    AM_Analytics::Log("key", "value");
    EXPECT_EQ(log.Texts(engine::LogLevel::Info),
              std::vector<std::string>{"<color=green>[Analytics] >> key : value</color>"});
}

TEST(AM_Analytics, ReportsWithoutAnAnalyticsObjectOnlyLog) {
    LogCapture log;
    // A bare engine on which the analytics were not started, so the report has no Analytics object
    // to go through. It must be dropped quietly while its log line still appears.
    engine::Engine engine;
    AM_Analytics::OnLevelFailed(4);
    EXPECT_TRUE(engine.GetAppMetrica().ReportedEvents().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "level_failed"), 1);
}

TEST(AM_Analytics, RoundTimeRoundsUpToWholeTensOfSeconds) {
    struct Case {
        float Start;
        float End;
        int Rounded;
    };
    // The duration is End minus Start: 10 to 35 is 25 and gives 30, while an exact 10 stays 10.
    // The reversed times fit rounding up before the sign is dropped: -2 goes to 0, and -15 goes to
    // -10 and then 10.
    const Case cases[] = {{0, 0, 0},    {0, 1, 10}, {0, 10, 10}, {0, 10.5f, 20},
                          {10, 35, 30}, {3, 5, 10}, {5, 3, 0},   {0, -15, 10}};
    for (const Case& c : cases) {
        EXPECT_EQ(AM_Analytics::RoundTime(c.Start, c.End), c.Rounded) << c.Start << " .. " << c.End;
    }
}

TEST_F(AnalyticsTest, AppMetricaIsActivatedWithTheAuthoredKeyAsANewInstall) {
    Start();
    ASSERT_TRUE(engine->GetAppMetrica().IsActivated());
    const auto& config = *engine->GetAppMetrica().Config();
    // The length check keeps the comparison below from passing on two empty keys.
    EXPECT_EQ(config.ApiKey.size(), 36u);
    EXPECT_EQ(config.ApiKey,
              engine->GetAssets().Get<AppMetricaSettings>(AppMetricaActivator::SettingsId).ApiKey);
    EXPECT_FALSE(config.FirstActivationAsUpdate);
}

TEST(AnalyticsStartUp, MissingContentIsLoggedAndLeavesAnalyticsOff) {
    LogCapture log;
    engine::Engine engine;  // no content loaded
    AnalyticsInitializer::Init(engine.GetAssets(), engine.GetScene());
    AppMetricaActivator::Activate(engine.GetAssets(), engine.GetAppMetrica());
    EXPECT_EQ(Analytics::Instance(), nullptr);
    EXPECT_FALSE(engine.GetAppMetrica().IsActivated());
    // Each starter logs a single error with the id it could not find, and the second one still
    // runs after the first has failed.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, AnalyticsInitializer::TemplateId), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, AppMetricaActivator::SettingsId), 1);
}

TEST_F(AnalyticsTest, CreatingTheTemplateTwiceLeavesOneLiveInstance) {
    Start();
    Analytics* first = Analytics::Instance();
    ASSERT_NE(first, nullptr);
    AnalyticsInitializer::Init(engine->GetAssets(), engine->GetScene());
    // Gives the second copy time to be removed and the first one time to start. The copy must be
    // gone before its Facebook component starts, or the activation count below would be 2.
    Frames(2);
    EXPECT_EQ(engine->GetScene().FindObjectsOfType<Analytics>().size(), 1u);
    EXPECT_EQ(engine->GetScene().FindObjectsOfType<FB_Analytics>().size(), 1u) << "the copy went as a whole";
    EXPECT_EQ(Analytics::Instance(), first);
    EXPECT_EQ(engine->GetFacebookSdk().Activations(), 1) << "only the surviving copy reports its start";
}

TEST_F(AnalyticsTest, FacebookActivatesOnStartAndOnEveryReturnToTheForeground) {
    Start();
    Frames(1);
    EXPECT_TRUE(engine->GetFacebookSdk().IsInitialized());
    EXPECT_EQ(engine->GetFacebookSdk().Activations(), 1);
    FocusLostAndBack();
    FocusLostAndBack();
    // One activation from the first frame and one from each of the two returns.
    EXPECT_EQ(engine->GetFacebookSdk().Activations(), 3);
    EXPECT_EQ(engine->GetFacebookSdk().InitAttempts(), 1) << "an initialised SDK is not initialised again";
}

TEST_F(AnalyticsTest, AFailedFacebookInitIsLoggedAndRetriedAtTheNextFocus) {
    LogCapture log;
    Start();
    // This still takes effect after Start, because the initialisation is not tried until the first
    // frame.
    engine->GetFacebookSdk().SetInitFails(true);
    Frames(1);
    EXPECT_EQ(engine->GetFacebookSdk().Activations(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Failed to Initialize the Facebook SDK"), 1);

    FocusLostAndBack();
    EXPECT_EQ(engine->GetFacebookSdk().InitAttempts(), 2) << "retried at the return";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Failed to Initialize the Facebook SDK"), 2);

    engine->GetFacebookSdk().SetInitFails(false);
    // The two halves of a pause are sent apart here to show which of them retries. The failed
    // attempts counted no activation, so the successful one brings the count to 1.
    engine->NotifyPause(true);
    EXPECT_EQ(engine->GetFacebookSdk().InitAttempts(), 2) << "going to the background tries nothing";
    engine->NotifyPause(false);
    EXPECT_TRUE(engine->GetFacebookSdk().IsInitialized());
    EXPECT_EQ(engine->GetFacebookSdk().Activations(), 1);
}

TEST_F(AnalyticsTest, EventsReachTheOutboxFile) {
    // The first setting is the folder under which the outbox is written; the second is the
    // endpoint that the posting test uses.
    Start({folder.string(), ""});
    Frames(3);
    AM_Analytics::OnLevelFailed(4);
    // The file is read while the engine still runs, so events the SDKs hold must be written out
    // first.
    engine->GetSdks().Flush();

    std::vector<json> lines;
    std::ifstream in(folder / "Analytics" / "events.jsonl");
    for (std::string line; std::getline(in, line);) {
        lines.push_back(json::parse(line));
    }
    // The Facebook activation from frame 1 comes first, then the level report, made after three
    // frames and so stamped 3. The sequence number runs across both SDKs, which makes AppMetrica's
    // first event number 2.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "fb_mobile_activate_app");
    EXPECT_EQ(lines[0]["frame"], 1);
    EXPECT_EQ(lines[1]["sdk"], "AppMetrica");
    EXPECT_EQ(lines[1]["name"], "level_failed");
    EXPECT_EQ(lines[1]["parameters"], json({{"5", "None"}}));
    EXPECT_EQ(lines[1]["frame"], 3);
    EXPECT_EQ(lines[1]["seq"], 2);
}

TEST_F(AnalyticsTest, EventsArePostedToTheEndpointThroughTheFrame) {
    // The handler runs on a thread of the HTTP server, so the test and the handler share the
    // bodies under this lock. Both are declared before the server and so outlive it.
    std::mutex received;
    std::vector<std::string> bodies;
    engine::testing_support::LoopbackServer server;
    server.Server.Post("/collect", [&](const httplib::Request& req, httplib::Response&) {
        std::lock_guard lock(received);
        bodies.push_back(req.body);
    });
    server.Start();
    Start({"", server.Url("/collect")});
    AM_Analytics::OnUseBooster(BoosterType::Dynamite);
    ASSERT_TRUE(
        engine::testing_support::RunUntil([&] { Frames(1); }, [&] { return engine->Http().Pending() == 0; }));
    std::lock_guard lock(received);
    std::vector<json> posted;
    // The events are later searched by SDK and not read by position, so the order in which the
    // posts arrive does not matter.
    for (const std::string& body : bodies) {
        posted.push_back(json::parse(body));
    }
    // The start's app activation goes too; the booster is the AppMetrica one.
    auto booster =
        std::find_if(posted.begin(), posted.end(), [](const json& j) { return j["sdk"] == "AppMetrica"; });
    ASSERT_NE(booster, posted.end());
    EXPECT_EQ((*booster)["name"], "use_booster");
    EXPECT_EQ((*booster)["parameters"], json({{"Dynamite", "None"}}));
    engine.reset();  // before the server: the client closes its connections first
}

// The analytic service on the booted game.
class AnalyticServiceTest : public GameBootFixture {
protected:
    // Both helpers dereference without a check, so they rely on the game that the base fixture has
    // booted.
    AnalyticService& Service() { return *Entry().GetAnalyticService(); }
    PlayerData& Player() { return *Data().PlayerData; }
};

TEST_F(AnalyticServiceTest, AllDataHoldsTheLevelTheMapAndItsFails) {
    // The two indices differ so that a mix-up shows. The fails are looked up by LevelIdx: key 2
    // holds 3.
    Player().EventLevelIdx = 7;
    Player().LevelIdx = 2;
    Player().NumberOfFailsPerLevel.Set(2, 3);
    size_t before = engine->GetAppMetrica().ReportedEvents().size();
    EXPECT_EQ(Service().LogEventWithAllData("level_start"),
              (AnalyticService::Parameters{
                  {"level_number", "7"}, {"map_number", "2"}, {"number_of_fails_at_this_level", "3"}}));
    // Only LevelIdx moves, so the lookup now misses the entry stored under 2 and must answer 0.
    Player().LevelIdx = 4;
    EXPECT_EQ(Service().LogEventWithAllData("level_start").back(),
              (std::pair<std::string, std::string>{"number_of_fails_at_this_level", "0"}))
        << "a level without fails yet";
    EXPECT_EQ(Service().LogEventWithParameter("coins", "amount", 250),
              (AnalyticService::Parameters{{"amount", "250"}}));
    EXPECT_EQ(engine->GetAppMetrica().ReportedEvents().size(), before) << "they send nothing";
}

TEST_F(AnalyticServiceTest, ABoosterUsedOnTheGameScreenIsReported) {
    Frames(1);
    auto& dynamite = engine->GetAssets().Get<BoosterData>("data/boosters/dynamite");
    Player().Boosters.Set(BoosterType::Dynamite, 2);
    GameUI& ui = *engine->GetScene().FindObjectOfType<GameUI>();
    // Raises the screen's event directly, so this covers the path from the event to the report and
    // not the button that leads to it.
    ui.GameScreen->UseBooster.Invoke(dynamite);
    ASSERT_NE(LastEvent(*engine), nullptr);
    EXPECT_EQ(LastEvent(*engine)->Name, "use_booster");
    EXPECT_EQ(LastEvent(*engine)->Parameters, R"({"Dynamite":"None"})");
}

TEST_F(AnalyticServiceTest, GetAnalyticsAnswersWhatWasReported) {
    Frames(2);
    AM_Analytics::OnLevelComplete(0);
    auto answer = *engine->GetAutomation().Execute("get analytics");
    ASSERT_TRUE(answer["ok"].get<bool>()) << answer.dump();
    EXPECT_TRUE(answer["activated"].get<bool>());
    EXPECT_TRUE(answer["initialised"].get<bool>());
    // The activation at start-up is counted here but not listed among the events, which hold the
    // level report alone.
    EXPECT_EQ(answer["activations"], 1);
    EXPECT_TRUE(answer["instance"].get<bool>());
    ASSERT_EQ(answer["events"].size(), 1u);
    EXPECT_EQ(answer["events"][0]["name"], "level_complete");
    EXPECT_EQ(answer["events"][0]["json"], R"({"1":"None"})");
    EXPECT_EQ(answer["events"][0]["frame"], 2);
}

}  // namespace
}  // namespace game
