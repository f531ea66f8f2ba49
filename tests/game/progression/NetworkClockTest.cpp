#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/progression/ClockGameFixture.h"
#include "game/progression/TimeManagerService.h"
#include "support/LogCapture.h"

namespace game {
namespace {

using testing::ClockGame;
using testing::HttpDate;
using testing::TimeServer;
using FetchState = TimeManagerService::FetchState;

struct DateCase {
    const char* Name;
    const char* Text;
    std::optional<int64_t> Milliseconds;
};

TEST(ParseNetDate, ReadsExactlyTheHttpDatePattern) {
    const DateCase cases[] = {
        {"good", "Tue, 14 Nov 2023 22:13:20 GMT", 1700000000000},
        {"the epoch", "Thu, 01 Jan 1970 00:00:00 GMT", 0},
        {"a leap day", "Thu, 29 Feb 2024 12:00:00 GMT", 1709208000000},
        {"names in lower case", "tue, 14 nov 2023 22:13:20 GMT", 1700000000000},
        {"names in capitals", "TUE, 14 NOV 2023 22:13:20 GMT", 1700000000000},
        {"weekday spelt out", "Tuesday, 14 Nov 2023 22:13:20 GMT", std::nullopt},
        {"weekday misspelt", "Tus, 14 Nov 2023 22:13:20 GMT", std::nullopt},
        {"weekday of another date", "Mon, 14 Nov 2023 22:13:20 GMT", std::nullopt},
        {"no GMT", "Tue, 14 Nov 2023 22:13:20", std::nullopt},
        {"another zone", "Tue, 14 Nov 2023 22:13:20 UTC", std::nullopt},
        {"lower-case gmt", "Tue, 14 Nov 2023 22:13:20 gmt", std::nullopt},
        {"one-digit day", "Tue, 7 Nov 2023 22:13:20 GMT", std::nullopt},
        {"month as a number", "Tue, 14 11 2023 22:13:20 GMT", std::nullopt},
        {"no such day", "Thu, 30 Feb 2023 22:13:20 GMT", std::nullopt},
        {"hour 24", "Tue, 14 Nov 2023 24:00:00 GMT", std::nullopt},
        {"the old cookie form", "Tuesday, 14-Nov-23 22:13:20 GMT", std::nullopt},
        {"trailing space", "Tue, 14 Nov 2023 22:13:20 GMT ", std::nullopt},
        {"garbage", "not a date at all, really!!!", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const DateCase& c : cases) {
        EXPECT_EQ(ParseNetDate(c.Text), c.Milliseconds) << c.Name << ": " << c.Text;
    }
    // The test server's own formatter agrees with the parser.
    EXPECT_EQ(ParseNetDate(HttpDate(1700000000000)), 1700000000000);
}

// What the clock makes of each kind of answer: the time (with the header in any letter case, also beside an
// error status), a quiet failure for a missing or unreadable header, "NETWORK ERROR" once when no answer
// comes, from a server too slow for the timeout or a port where nobody listens.
struct AnswerCase {
    const char* Name;
    int Status;
    std::optional<std::string> Date;
    const char* Path;  // null: a closed port
    FetchState State;
    int NetworkErrors;
};

class ServerAnswers : public ClockGame, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(ServerAnswers, SetTheClockOrLeaveItUnknown) {
    const AnswerCase& c = GetParam();
    TimeServer server;
    server.Answer(c.Status, c.Date);
    engine::testing_support::LogCapture log;
    Boot(c.Path ? server.Url(c.Path) : engine::testing_support::RefusingUrl(), 0.5f);
    EXPECT_EQ(Clock().State(), FetchState::Pending);
    ASSERT_TRUE(FramesUntilAnswered());
    EXPECT_EQ(Clock().State(), c.State);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "NETWORK ERROR"), c.NetworkErrors);

    Frames(130);
    if (c.State == FetchState::Got) {
        EXPECT_TRUE(Clock().IsNetTimeGot);
        EXPECT_GE(Clock().Ticks(), 2);
        EXPECT_EQ(Clock().NetTime(), kServerTime + 1000 * Clock().Ticks());
        EXPECT_EQ(Player().IdleRewardTimeKey, std::to_string(kServerTime + 1000 * Clock().Ticks()));
        EXPECT_EQ(Clock().LastError(), "");
    } else {
        EXPECT_FALSE(Clock().IsNetTimeGot);
        EXPECT_EQ(Clock().Ticks(), 0);
        EXPECT_EQ(Player().IdleRewardTimeKey, "");
        EXPECT_EQ(Player().IdleRewardSeconds, 0);
        EXPECT_NE(Clock().LastError(), "");
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "NETWORK ERROR"), c.NetworkErrors) << "logged again later";
}

const std::string kDate = HttpDate(1700000000000);

INSTANTIATE_TEST_SUITE_P(
    Clock, ServerAnswers,
    ::testing::Values(AnswerCase{"DateHeader", 200, kDate, "/time", FetchState::Got, 0},
                      AnswerCase{"ErrorStatusWithDate", 500, kDate, "/time", FetchState::Got, 0},
                      AnswerCase{"NotFoundWithDate", 404, kDate, "/time", FetchState::Got, 0},
                      AnswerCase{"NoDateHeader", 200, std::nullopt, "/time", FetchState::Error, 0},
                      AnswerCase{"EmptyDateHeader", 200, "", "/time", FetchState::Error, 0},
                      AnswerCase{"MalformedDate", 200, "Tuesday, 14-Nov-23 22:13:20 GMT", "/time",
                                 FetchState::Error, 0},
                      AnswerCase{"SlowerThanTheTimeout", 200, kDate, "/hang", FetchState::Error, 1},
                      AnswerCase{"ClosedPort", 200, kDate, nullptr, FetchState::Error, 1}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ClockGame, TheHeaderNameIsReadInAnyLetterCase) {
    // cpp-httplib writes header names as given: a server that sends "date" in lower case.
    engine::testing_support::LoopbackServer server;
    server.Server.Get("/lower", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("date", HttpDate(kServerTime));
        res.set_content("time", "text/plain");
    });
    server.Start();
    Boot(server.Url("/lower"));
    ASSERT_TRUE(FramesUntilAnswered());
    EXPECT_EQ(Clock().State(), FetchState::Got);
    EXPECT_EQ(Clock().NetTime(), kServerTime);
}

TEST_F(ClockGame, WithNoAddressTheClockStaysPendingQuietly) {
    engine::testing_support::LogCapture log;
    Boot("");
    Frames(200);
    const engine::Json clock = Get("clock");
    EXPECT_EQ(clock["state"], "pending");
    EXPECT_EQ(clock["url"], "");
    EXPECT_EQ(clock["ticks"], 0);
    EXPECT_TRUE(clock["netTime"].is_null());
    EXPECT_EQ(log.Texts(engine::LogLevel::Error), std::vector<std::string>{});
}

// A server that takes the request and never answers: every frame still returns at once, the clock stays
// unknown, and quitting does not wait for the server (the timeout here is an hour, so a quit that waited for
// an answer would hang the test).
TEST_F(ClockGame, AHungServerNeverHoldsAFrameOrTheQuit) {
    TimeServer server;
    Boot(server.Url("/hang"), 3600);
    ASSERT_TRUE(server.WaitForHungRequests(1));
    const uint64_t before = engine->FrameCount();
    Frames(120);
    EXPECT_EQ(engine->FrameCount(), before + 120);
    EXPECT_EQ(Clock().State(), FetchState::Pending);
    EXPECT_EQ(Get("clock")["state"], "pending");
    Player().IdleRewardTimeKey = "1234";
    Quit();
    // The quit wrote no stamp without a network time; the saved key stays for the next start.
    Boot("");
    EXPECT_EQ(Player().IdleRewardTimeKey, "1234");
}

TEST_F(ClockGame, TheClockStandsStillAtTimeScaleZero) {
    TimeServer server;
    server.AnswerTime(kServerTime);
    Boot(server.Url());
    ASSERT_TRUE(FramesUntilAnswered());
    ASSERT_TRUE(FramesUntilTicks(2));
    const int seconds = Player().IdleRewardSeconds;
    const auto netTime = Clock().NetTime();
    engine->Time().SetTimeScale(0);
    Frames(300);
    EXPECT_EQ(Clock().Ticks(), 2);
    EXPECT_EQ(Player().IdleRewardSeconds, seconds);
    EXPECT_EQ(Clock().NetTime(), netTime);
    engine->Time().SetTimeScale(1);
    ASSERT_TRUE(FramesUntilTicks(3));
    EXPECT_EQ(Player().IdleRewardSeconds, seconds + 1);
    EXPECT_EQ(Clock().NetTime(), *netTime + 1000);
}

// The stamp on going to the background: the network time when it is known (also before the first tick),
// nothing otherwise.
TEST_F(ClockGame, PauseStampsTheKeyOnlyWithTheNetworkTime) {
    Boot("");
    Frames(2);
    Player().IdleRewardTimeKey = "1234";
    engine->NotifyPause(true);
    EXPECT_EQ(Player().IdleRewardTimeKey, "1234");
    engine->NotifyPause(false);

    TimeServer server;
    server.AnswerTime(kServerTime);
    Boot(server.Url());
    ASSERT_TRUE(FramesUntilAnswered());
    ASSERT_EQ(Clock().Ticks(), 0);
    engine->NotifyPause(true);
    EXPECT_EQ(Player().IdleRewardTimeKey, std::to_string(kServerTime));
}

}  // namespace
}  // namespace game
