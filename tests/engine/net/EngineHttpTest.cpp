/*
 * Checks how a whole engine delivers HTTP results: in its frames, not while paused, and not once
 * it quits. A request is answered on the loopback server's threads, but its callback runs inside
 * Frame, ahead of the scene's Update. Both the callback and a tracer component append to one
 * trace, whose order shows that sequence.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "support/LoopbackServer.h"

namespace engine {
namespace {

using testing_support::RunUntil;

// Lets UpdateTracer, which is created without arguments, reach the fixture's trace. Valid from
// SetUp to TearDown.
std::vector<std::string>* g_trace = nullptr;

class UpdateTracer : public SceneComponent {
public:
    void Update() override { g_trace->push_back("Update"); }
};

// The engine's own HTTP client against a loopback server; frames run by the test.
class EngineHttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_trace = &trace;
        server.Server.Get("/hello", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content("hi", "text/plain");
            // Set on a server thread before the response goes out, so it means the request
            // arrived, not that the client has its result.
            served = true;
        });
        server.Start();
        engine = std::make_unique<Engine>();
        engine->GetScene().CreateObject("Tracer").AddComponent<UpdateTracer>();
    }
    void TearDown() override {
        // The engine goes before the pointer is cleared, as its tracer writes through it.
        engine.reset();
        g_trace = nullptr;
    }
    void Frame() { engine->Frame(1.0 / 60.0); }

    std::vector<std::string> trace;
    std::atomic<bool> served = false;
    testing_support::LoopbackServer server;
    std::unique_ptr<Engine> engine;
};

TEST_F(EngineHttpTest, CallbacksRunAtTheStartOfAFrameBeforeTheSceneUpdates) {
    engine->Http().Get(server.Url("/hello"), [&](const net::HttpResponse& r) {
        trace.push_back("Http " + std::to_string(r.Status.value_or(0)));
    });
    ASSERT_TRUE(RunUntil([&] { Frame(); },
                         [&] { return std::find(trace.begin(), trace.end(), "Http 200") != trace.end(); }));
    ASSERT_GE(trace.size(), 2u);
    // Frames without a result add just "Update", so the last two entries belong to the frame that
    // delivered.
    EXPECT_EQ(trace[trace.size() - 2], "Http 200");
    EXPECT_EQ(trace.back(), "Update") << "the same frame's update comes after the callback";
}

TEST_F(EngineHttpTest, APausedApplicationTakesNoResultsUntilItResumes) {
    bool called = false;
    engine->Http().Get(server.Url("/hello"), [&](const net::HttpResponse&) { called = true; });
    engine->NotifyPause(true);
    ASSERT_TRUE(RunUntil([] {}, [&] { return served.load(); }));
    // The frames and sleeps give the result at least 60 ms to reach the client, so that pausing is
    // what holds it back.
    for (int i = 0; i < 30; ++i) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(called);
    engine->NotifyPause(false);
    EXPECT_TRUE(RunUntil([&] { Frame(); }, [&] { return called; }));
}

TEST_F(EngineHttpTest, QuittingCutsAHungRequest) {
    bool called = false;
    engine->Http().Get(server.Url("/hang"), [&](const net::HttpResponse&) { called = true; });
    ASSERT_TRUE(server.WaitForHungRequests(1));
    // Runs on another thread so that this one can put a bound on the wait.
    auto quit = std::async(std::launch::async, [&] {
        engine->NotifyQuit();
        engine.reset();
    });
    ASSERT_EQ(quit.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace engine
