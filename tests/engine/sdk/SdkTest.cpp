/*
 * Drives the AppMetrica and Facebook objects of an Sdks and checks what becomes of reported
 * events: kept in memory, written as JSON lines to an outbox file, and posted to an HTTP endpoint.
 * A test builds its Sdks through Make, which passes in the fixture's HTTP client and a callback
 * that reads the fixture's frame number. Lines are queued before they reach the disk, so the file
 * is read after a Flush or after the Sdks is destroyed. Endpoint tests also poll the client until
 * no request is pending before they look at what the server received or what was logged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "engine/net/Net.h"
#include "engine/sdk/Sdk.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"

namespace engine::sdk {
namespace {

using nlohmann::json;
using testing_support::LogCapture;
using testing_support::RunUntil;

// Well formed: the refusal test below makes most of its bad keys from it by changing one thing.
constexpr const char* kKey = "3f2b9c1e-7a4d-4e8b-9c6f-1d2e3a4b5c6d";

// The stand-ins over a private data folder, with a frame counter the test moves.
class SdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so tests of one process do not share an outbox.
        folder =
            engine::testing_support::ProcessTempFolder() /
            (std::string("spadework-sdk-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Whatever an earlier run left under this name goes first, or its files could be taken for
        // this test's.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        // The order matters: destroying the Sdks still writes queued lines into the folder and it
        // was built on *http, so it goes before both the client and the folder.
        sdks.reset();
        http.reset();
        std::filesystem::remove_all(folder);
    }
    // Replaces the current Sdks, so references taken from an earlier one dangle afterwards. The
    // new object is constructed before the old one is destroyed.
    Sdks& Make(SdkSettings settings) {
        // The callback reads `frame` at the time of the call, so a test moves the clock by
        // assigning to it between reports.
        sdks = std::make_unique<Sdks>(std::move(settings), *http, [this] { return frame; });
        return *sdks;
    }
    Sdks& Make() { return Make(SdkSettings{folder.string(), ""}); }
    AppMetrica& ActiveAppMetrica() {
        // Keeps an Sdks the test has already made, as the endpoint tests do with their own
        // settings, and makes the default one otherwise.
        AppMetrica& appMetrica = (sdks ? *sdks : Make()).GetAppMetrica();
        appMetrica.Activate(AppMetricaConfig(kKey));
        return appMetrica;
    }
    /// The outbox file's lines, each parsed.
    std::vector<json> OutboxLines() {
        // Lines may still be waiting in the queue, so they are pushed to the file before it is
        // opened.
        sdks->Flush();
        std::vector<json> lines;
        // A file that does not exist leaves the stream failed and the result empty, which is what
        // the test of dropped events expects.
        std::ifstream in(folder / "Analytics" / "events.jsonl");
        for (std::string line; std::getline(in, line);) {
            // parse throws on a line that is not whole JSON, so a torn line fails the test.
            lines.push_back(json::parse(line));
        }
        return lines;
    }

    std::filesystem::path folder;
    uint64_t frame = 0;
    // Declared before `sdks`, so member destruction also takes the client last.
    std::unique_ptr<net::HttpClient> http = std::make_unique<net::HttpClient>();
    std::unique_ptr<Sdks> sdks;
};

TEST_F(SdkTest, AppMetricaActivatesOnceWithTheConfiguration) {
    LogCapture log;
    AppMetrica& appMetrica = Make().GetAppMetrica();
    EXPECT_FALSE(appMetrica.IsActivated());
    AppMetricaConfig config(kKey);
    config.FirstActivationAsUpdate = false;
    EXPECT_TRUE(appMetrica.Activate(config));
    // Stops the test here, since Config() is dereferenced next.
    ASSERT_TRUE(appMetrica.IsActivated());
    EXPECT_EQ(appMetrica.Config()->ApiKey, kKey);
    EXPECT_FALSE(appMetrica.Config()->FirstActivationAsUpdate);

    AppMetricaConfig second("00000000-0000-0000-0000-000000000000");
    EXPECT_FALSE(appMetrica.Activate(second));
    EXPECT_EQ(appMetrica.Config()->ApiKey, kKey) << "the first activation holds";
    EXPECT_EQ(log.Count(LogLevel::Error, "already activated"), 1);
}

TEST_F(SdkTest, AppMetricaRefusesAKeyNotInUuidForm) {
    // Among the keys are one digit too few, one too many, a '+' where the first hyphen belongs,
    // and a last character that is not a hex digit.
    const char* keys[] = {"",
                          "not-a-key",
                          "3f2b9c1e-7a4d-4e8b-9c6f-1d2e3a4b5c6",
                          "3f2b9c1e-7a4d-4e8b-9c6f-1d2e3a4b5c6dd",
                          "3f2b9c1e+7a4d-4e8b-9c6f-1d2e3a4b5c6d",
                          "3f2b9c1e-7a4d-4e8b-9c6f-1d2e3a4b5c6g"};
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        // A new capture and a new Sdks for each key, so the count of 1 belongs to that key alone.
        LogCapture log;
        AppMetrica& appMetrica = Make().GetAppMetrica();
        EXPECT_FALSE(appMetrica.Activate(AppMetricaConfig(key)));
        EXPECT_FALSE(appMetrica.IsActivated());
        EXPECT_EQ(log.Count(LogLevel::Error, "UUID"), 1);
    }
}

TEST_F(SdkTest, EventsBecomeNumberedStampedLinesOfTheOutbox) {
    AppMetrica& appMetrica = ActiveAppMetrica();
    frame = 12;
    appMetrica.ReportEvent("purchase", R"({"item":"hat"})");
    frame = 40;
    appMetrica.ReportEvent("button_tap", R"({"id":"play"})");

    std::vector<json> lines = OutboxLines();
    ASSERT_EQ(lines.size(), 2u);
    // Numbering starts at 1 with the first event; activating took no number and wrote no line.
    EXPECT_EQ(lines[0]["seq"], 1);
    // The frame is taken when the event is reported, not when its line is written: both lines are
    // read at frame 40, yet the first says 12.
    EXPECT_EQ(lines[0]["frame"], 12);
    EXPECT_EQ(lines[0]["sdk"], "AppMetrica");
    EXPECT_EQ(lines[0]["name"], "purchase");
    // The file holds the parameters as a nested JSON object, while ReportedEvents() below keeps
    // the text as it was passed.
    EXPECT_EQ(lines[0]["parameters"], json({{"item", "hat"}}));
    // Date and time to the millisecond, ending in Z for UTC.
    EXPECT_TRUE(std::regex_match(lines[0]["time"].get<std::string>(),
                                 std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")))
        << lines[0]["time"];
    EXPECT_EQ(lines[1]["seq"], 2);
    EXPECT_EQ(lines[1]["frame"], 40);
    EXPECT_EQ(lines[1]["name"], "button_tap");

    ASSERT_EQ(appMetrica.ReportedEvents().size(), 2u);
    const ReportedEvent& first = appMetrica.ReportedEvents().front();
    EXPECT_EQ(first.Name, "purchase");
    EXPECT_EQ(first.Parameters, R"({"item":"hat"})");
    EXPECT_EQ(first.Frame, 12u);
    EXPECT_EQ(first.Sequence, 1u);
}

TEST_F(SdkTest, AppMetricaDropsEventsItCannotReport) {
    struct Case {
        const char* Why;
        bool Activate;
        const char* Parameters;
    };
    // The first row has good parameters and lacks only the activation; the others are activated
    // and fail on the parameters. An array and a string are valid JSON but not objects.
    const Case cases[] = {
        {"not activated", false, R"({"n":"1"})"},
        {"an array", true, "[1]"},
        {"a string", true, R"("text")"},
        {"not JSON", true, "{1:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        LogCapture log;
        AppMetrica& appMetrica = Make().GetAppMetrica();
        if (c.Activate) {
            appMetrica.Activate(AppMetricaConfig(kKey));
        }
        appMetrica.ReportEvent("session_start", c.Parameters);
        EXPECT_TRUE(appMetrica.ReportedEvents().empty());
        EXPECT_EQ(log.Count(LogLevel::Warning, "'session_start' dropped"), 1);
        // OutboxLines flushes first, so an empty result means that nothing was queued, not that it
        // was late.
        EXPECT_TRUE(OutboxLines().empty());
    }
}

TEST_F(SdkTest, EmptyParametersAreAnEmptyObject) {
    ActiveAppMetrica().ReportEvent("session", "");
    std::vector<json> lines = OutboxLines();
    ASSERT_EQ(lines.size(), 1u);
    // The field is still written, as {}, and is neither left out nor null.
    EXPECT_EQ(lines[0]["parameters"], json::object());
}

TEST_F(SdkTest, WithoutADataFolderEventsAreKeptInMemoryOnly) {
    Sdks& s = Make(SdkSettings{});
    s.GetAppMetrica().Activate(AppMetricaConfig(kKey));
    s.GetAppMetrica().ReportEvent("session_start", R"({"n":"1"})");
    s.Flush();
    EXPECT_EQ(s.GetAppMetrica().ReportedEvents().size(), 1u);
    EXPECT_TRUE(s.OutboxPath().empty());
    EXPECT_FALSE(std::filesystem::exists(folder / "Analytics"));
}

TEST_F(SdkTest, LinesQueuedAtShutdownStillReachTheFile) {
    AppMetrica& appMetrica = ActiveAppMetrica();
    for (int i = 0; i < 50; ++i) {
        appMetrica.ReportEvent("session_start", R"({"n":"1"})");
    }
    // Destroying the Sdks without a Flush has to drain the queue. `appMetrica` dangles from here
    // on, and the file is read directly because OutboxLines needs a live Sdks.
    sdks.reset();
    std::ifstream in(folder / "Analytics" / "events.jsonl");
    int lines = 0;
    for (std::string line; std::getline(in, line);) {
        ++lines;
    }
    EXPECT_EQ(lines, 50);
}

TEST_F(SdkTest, AnOutboxThatCannotBeWrittenIsLoggedOnce) {
    LogCapture log;
    // The data folder is a file, so no Analytics folder can be made in it.
    std::ofstream(folder / "blocker") << "x";
    Sdks& s = Make(SdkSettings{(folder / "blocker").string(), ""});
    s.GetAppMetrica().Activate(AppMetricaConfig(kKey));
    s.GetAppMetrica().ReportEvent("session_start", R"({"n":"1"})");
    s.Flush();
    s.GetAppMetrica().ReportEvent("session_start", R"({"n":"2"})");
    // Two events, each flushed by itself, give the write two chances to fail, yet the warning
    // appears once.
    s.Flush();
    EXPECT_EQ(log.Count(LogLevel::Warning, "not kept on disk"), 1);
    EXPECT_EQ(s.GetAppMetrica().ReportedEvents().size(), 2u) << "reporting goes on";
}

TEST_F(SdkTest, FacebookReportsActivationsOnlyOnceInitialised) {
    LogCapture log;
    FacebookSdk& facebook = Make().GetFacebookSdk();
    facebook.ActivateApp();
    EXPECT_EQ(facebook.Activations(), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning, "not initialised"), 1);

    bool initializedInCallback = false;
    facebook.Init([&] { initializedInCallback = facebook.IsInitialized(); });
    // Init runs the callback before it returns, and the state is already set by then.
    EXPECT_TRUE(initializedInCallback);
    facebook.ActivateApp();
    facebook.ActivateApp();
    // The call made before Init is neither counted nor replayed later; repeated calls after it
    // each count.
    EXPECT_EQ(facebook.Activations(), 2);

    std::vector<json> lines = OutboxLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["sdk"], "Facebook");
    EXPECT_EQ(lines[0]["name"], "fb_mobile_activate_app");
}

TEST_F(SdkTest, AFailingFacebookInitLeavesItUninitialisedUntilATryThatWorks) {
    FacebookSdk& facebook = Make().GetFacebookSdk();
    facebook.SetInitFails(true);
    int callbacks = 0;
    // Starts as true, so the false checked below must have been written by the callback.
    bool initializedInCallback = true;
    facebook.Init([&] {
        ++callbacks;
        initializedInCallback = facebook.IsInitialized();
    });
    EXPECT_EQ(callbacks, 1) << "the callback runs after a failure too";
    EXPECT_FALSE(initializedInCallback);
    EXPECT_FALSE(facebook.IsInitialized());

    facebook.SetInitFails(false);
    // The flag is false from the failed attempt, so true shows that this second callback ran after
    // a successful Init.
    facebook.Init([&] { initializedInCallback = facebook.IsInitialized(); });
    EXPECT_TRUE(initializedInCallback);
    EXPECT_EQ(facebook.InitAttempts(), 2);
}

// An events endpoint on a loopback server whose answer the test chooses.
class SdkEndpointTest : public SdkTest {
protected:
    // Overriding hides the base SetUp, so it is called by hand; the route is added before the
    // server starts to answer.
    void SetUp() override {
        SdkTest::SetUp();
        server.Server.Post("/events", [this](const httplib::Request& req, httplib::Response& res) {
            // The handler runs on a server thread, so the vectors need the mutex and `status` is
            // atomic.
            std::lock_guard lock(received);
            bodies.push_back(req.body);
            types.push_back(req.get_header_value("Content-Type"));
            res.status = status;
        });
        server.Start();
    }
    void WaitForPosts() {
        // A fatal assertion in a helper returns from the helper alone: after a timeout the test
        // body still goes on.
        ASSERT_TRUE(RunUntil([&] { http->Poll(); }, [&] { return http->Pending() == 0; }));
    }

    std::mutex received;
    std::vector<std::string> bodies;
    std::vector<std::string> types;
    std::atomic<int> status = 200;
    // Declared last and so destroyed first, while the mutex and vectors its handler uses still
    // exist.
    testing_support::LoopbackServer server;
};

TEST_F(SdkEndpointTest, EachEventIsPostedAsItsLine) {
    Make(SdkSettings{folder.string(), server.Url("/events")});
    AppMetrica& appMetrica = ActiveAppMetrica();
    appMetrica.ReportEvent("session_start", R"({"n":"1"})");
    appMetrica.ReportEvent("button_tap", R"({"id":"settings"})");
    WaitForPosts();

    std::vector<json> lines = OutboxLines();
    std::lock_guard lock(received);
    ASSERT_EQ(bodies.size(), 2u);
    std::vector<json> posted = {json::parse(bodies[0]), json::parse(bodies[1])};
    // Two posts may overtake each other on the way.
    std::sort(posted.begin(), posted.end(), [](const json& a, const json& b) { return a["seq"] < b["seq"]; });
    EXPECT_EQ(posted, lines) << "the endpoint gets what the file keeps";
    EXPECT_EQ(types[0], "application/json");
}

TEST_F(SdkEndpointTest, AnUnreachableEndpointIsLoggedOncePerOutage) {
    LogCapture log;
    Make(SdkSettings{folder.string(), testing_support::RefusingUrl()});
    AppMetrica& appMetrica = ActiveAppMetrica();
    for (int i = 0; i < 5; ++i) {
        appMetrica.ReportEvent("session_start", R"({"n":"1"})");
    }
    WaitForPosts();
    EXPECT_EQ(log.Count(LogLevel::Warning, "unreachable"), 1);
    // Writing the file does not depend on the post, so a failed delivery loses nothing on disk.
    EXPECT_EQ(OutboxLines().size(), 5u) << "the file keeps every event";
}

TEST_F(SdkEndpointTest, AnEndpointThatAnswersAgainIsLoggedAgainAtItsNextOutage) {
    LogCapture log;
    Make(SdkSettings{folder.string(), server.Url("/events")});
    AppMetrica& appMetrica = ActiveAppMetrica();
    // Sets the answer before reporting and waits for the post, so answers are handled one at a
    // time and in order.
    auto report = [&](int answer) {
        status = answer;
        appMetrica.ReportEvent("session_start", R"({"n":"1"})");
        WaitForPosts();
    };
    // 500 starts an outage and is logged, 503 continues it silently, 200 ends it, and the last 500
    // starts another: two warnings. An error status counts as an outage just as a refused
    // connection does.
    report(500);
    report(503);
    EXPECT_EQ(log.Count(LogLevel::Warning, "unreachable"), 1);
    report(200);
    report(500);
    EXPECT_EQ(log.Count(LogLevel::Warning, "unreachable"), 2);
    // Both warnings name status 500, which shows that 503 was the silent one.
    EXPECT_EQ(log.Count(LogLevel::Warning, "status 500"), 2);
}

}  // namespace
}  // namespace engine::sdk
