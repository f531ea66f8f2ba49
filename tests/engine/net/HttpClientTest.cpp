/*
 * Exercises the HTTP client against a loopback server, from plain requests to failures, timeouts,
 * cancelling and shutdown. Sending returns at once, and the result waits until Poll runs its
 * callback on the calling thread, so most tests send and then poll until a flag or result is set.
 * The server's routes run on other threads and share state with the tests through a mutex or an
 * atomic. A response with an error status counts as a result, while a request that gets no answer
 * has an error and no status.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <optional>
#include <thread>

#include "engine/net/Net.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"

namespace engine::net {
namespace {

using testing_support::LoopbackServer;
using testing_support::RunUntil;

// A loopback server with a few routes, and a client whose results are collected by polling.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.Server.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
            res.set_header("X-Greeting", "hello");
            // Sends the request's X-Ask value back, so a test can tell from the response alone
            // that its own header arrived.
            res.set_header("X-Echo", req.get_header_value("X-Ask"));
            res.set_content("hi", "text/plain");
        });
        server.Server.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            // The first capture holds the digits of the path, so /status/404 is answered with
            // status 404.
            res.status = std::stoi(req.matches[1]);
            res.set_header("X-Reason", "told to");
            res.set_content("nope", "text/plain");
        });
        server.Server.Post("/events", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(posted);
            postedBody = req.body;
            postedType = req.get_header_value("Content-Type");
            res.status = 201;
        });
        server.Server.Get("/served", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content("ok", "text/plain");
            // Set inside the handler, before the response is written, so it shows that the request
            // arrived and not that the client already holds the result.
            served = true;
        });
        server.Start();
    }

    /// Sends the request and polls until its callback ran.
    HttpResponse Fetch(HttpRequest request) {
        std::optional<HttpResponse> result;
        client->Send(std::move(request), [&](const HttpResponse& r) { result = r; });
        EXPECT_TRUE(RunUntil([&] { client->Poll(); }, [&] { return result.has_value(); }));
        // If polling gave up, the failure is already noted above and an empty response is
        // returned, so the caller's checks fail instead of reading an empty optional.
        return result.value_or(HttpResponse{});
    }
    HttpResponse Get(const std::string& url) {
        HttpRequest request;
        request.Url = url;
        return Fetch(std::move(request));
    }

    // What the server's POST route received; the routes run on the server's threads.
    std::mutex posted;
    std::string postedBody;
    std::string postedType;
    // Written on a server thread and polled by the test without the mutex, hence atomic.
    std::atomic<bool> served = false;
    LoopbackServer server;
    // After the server, so it goes first and closes its connections before the server stops.
    std::unique_ptr<HttpClient> client = std::make_unique<HttpClient>();
};

TEST_F(HttpClientTest, GetGivesStatusHeadersAndBody) {
    HttpRequest request;
    request.Url = server.Url("/hello");
    request.Headers.push_back({"X-Ask", "echo me"});
    HttpResponse response = Fetch(std::move(request));
    EXPECT_EQ(response.Status, 200);
    EXPECT_FALSE(response.Failed()) << response.Error;
    EXPECT_EQ(response.Body, "hi");
    // Header gives a pointer that is null when the header is absent, so it is checked before being
    // read.
    ASSERT_NE(response.Header("x-greeting"), nullptr) << "header names match in any letter case";
    EXPECT_EQ(*response.Header("X-GREETING"), "hello");
    ASSERT_NE(response.Header("X-Echo"), nullptr);
    EXPECT_EQ(*response.Header("X-Echo"), "echo me") << "the request's own headers reached the server";
    EXPECT_EQ(response.Header("X-Missing"), nullptr);
}

TEST_F(HttpClientTest, AnErrorStatusIsAResponseWithItsHeaders) {
    for (int status : {404, 500, 503}) {
        SCOPED_TRACE(status);
        HttpResponse response = Get(server.Url("/status/" + std::to_string(status)));
        EXPECT_EQ(response.Status, status);
        // Failed tells that no response came; it says nothing about the status. Callers that treat
        // 404 or 503 as an error have to look at Status themselves.
        EXPECT_FALSE(response.Failed()) << response.Error;
        ASSERT_NE(response.Header("X-Reason"), nullptr);
        EXPECT_EQ(*response.Header("X-Reason"), "told to");
        EXPECT_EQ(response.Body, "nope");
    }
}

TEST_F(HttpClientTest, PostDeliversBodyAndContentType) {
    std::optional<HttpResponse> result;
    client->Post(server.Url("/events"), R"({"name":"purchase"})", "application/json",
                 [&](const HttpResponse& r) { result = r; });
    ASSERT_TRUE(RunUntil([&] { client->Poll(); }, [&] { return result.has_value(); }));
    EXPECT_EQ(result->Status, 201);
    // Pairs with the lock in the POST route, which fills these strings on a server thread.
    std::lock_guard lock(posted);
    EXPECT_EQ(postedBody, R"({"name":"purchase"})");
    EXPECT_EQ(postedType, "application/json");
}

TEST_F(HttpClientTest, ARequestThatReachesNoServerGivesAnErrorAndNoStatus) {
    struct Case {
        const char* Why;
        std::string Url;
    };
    // One address that refuses the connection, one without a host and one with another scheme.
    // Each must still end in a callback, since Fetch waits for it, and the empty body checked
    // below shows that the file URL was not read from disk.
    const Case cases[] = {
        {"connection refused", testing_support::RefusingUrl()},
        {"not an address", "http://"},
        {"not HTTP", "file:///etc/hostname"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        HttpResponse response = Get(c.Url);
        EXPECT_TRUE(response.Failed());
        EXPECT_FALSE(response.Status.has_value());
        EXPECT_TRUE(response.Headers.empty());
        EXPECT_TRUE(response.Body.empty());
    }
}

TEST_F(HttpClientTest, AHungServerIsCutByTheTotalTimeout) {
    HttpRequest request;
    request.Url = server.Url("/hang");
    // Replaces the default timeout, which is too long for this test to wait for.
    request.Timeout = 0.2;
    HttpResponse response = Fetch(std::move(request));
    EXPECT_TRUE(response.Failed());
    EXPECT_FALSE(response.Status.has_value()) << "the server never spoke";
}

TEST_F(HttpClientTest, ShuttingDownCutsAHungRequestAndRunsNoCallback) {
    bool called = false;
    client->Get(server.Url("/hang"), [&](const HttpResponse&) { called = true; });
    // Makes sure the request is in the server's hands, so that the shutdown meets one in flight
    // and not one that has yet to start.
    ASSERT_TRUE(server.WaitForHungRequests(1));
    // The default total timeout is far longer than the test's bound: only the cancel can end it in time.
    auto shutdown = std::async(std::launch::async, [&] { client.reset(); });
    ASSERT_EQ(shutdown.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    // Read after the future is ready, so the other thread has finished with the client by then.
    EXPECT_FALSE(called);
}

TEST_F(HttpClientTest, CancellingOneRequestDropsOnlyItsCallback) {
    bool hungCalled = false;
    bool helloCalled = false;
    RequestId hung = client->Get(server.Url("/hang"), [&](const HttpResponse&) { hungCalled = true; });
    ASSERT_TRUE(server.WaitForHungRequests(1));
    client->Get(server.Url("/hello"), [&](const HttpResponse&) { helloCalled = true; });
    // No Poll has run yet, so the second request counts as pending even if its answer is already
    // in.
    EXPECT_EQ(client->Pending(), 2u);

    EXPECT_TRUE(client->Cancel(hung));
    EXPECT_FALSE(client->Cancel(hung)) << "a request is cancelled once";
    // Polling goes on past the cancelled request, whose callback would set hungCalled if it were
    // still kept.
    ASSERT_TRUE(RunUntil([&] { client->Poll(); }, [&] { return helloCalled; }))
        << "the hung request holds up no other";
    EXPECT_FALSE(hungCalled);
    // Of the two, one left by being cancelled and the other by being delivered.
    EXPECT_EQ(client->Pending(), 0u);
}

TEST_F(HttpClientTest, CallbacksRunOnlyInPollOnThePollingThread) {
    std::thread::id callbackThread;
    int calls = 0;
    client->Get(server.Url("/served"), [&](const HttpResponse&) {
        callbackThread = std::this_thread::get_id();
        ++calls;
    });
    // The empty step leaves Poll uncalled while the server answers.
    ASSERT_TRUE(RunUntil([] {}, [&] { return served.load(); }));
    // However long the result waits, nothing runs it until Poll.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(RunUntil([&] { client->Poll(); }, [&] { return calls > 0; }));
    EXPECT_EQ(calls, 1);
    // The lambda notes the thread it ran on, which must be the one that called Poll and not one of
    // the client's own.
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    EXPECT_EQ(client->Poll(), 0u) << "a result is delivered once";
}

TEST_F(HttpClientTest, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
    testing_support::LogCapture log;
    int finished = 0;
    client->Get(server.Url("/hello"), [&](const HttpResponse&) {
        // Counted before the throw, so both callbacks add to finished and it can reach 2. The two
        // answers may come in either order; whichever is first, the exception must not leave Poll
        // or keep the other callback from running.
        ++finished;
        throw std::runtime_error("boom");
    });
    client->Get(server.Url("/hello"), [&](const HttpResponse&) { ++finished; });
    ASSERT_TRUE(RunUntil([&] { client->Poll(); }, [&] { return finished == 2; }));
    // One line for the one callback that threw, carrying the exception's text.
    EXPECT_EQ(log.Count(LogLevel::Error, "boom"), 1);
}

TEST(HttpClient, PollWithoutRequestsDoesNothing) {
    HttpClient client;
    EXPECT_EQ(client.Poll(), 0u);
    EXPECT_EQ(client.Pending(), 0u);
    // No request was sent, so this id belongs to none, and cancelling it answers false as it does
    // for a request already cancelled.
    EXPECT_FALSE(client.Cancel(42));
}

}  // namespace
}  // namespace engine::net
