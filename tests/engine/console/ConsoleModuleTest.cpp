/*
 * Runs the debug console inside a whole engine without a window and checks it from outside:
 * through injected input, the scene's service lookup and automation commands that answer in JSON.
 * Input takes effect in Frame, so a test injects first, steps a frame and then looks at the
 * console.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/console/Console.h"
#include "engine/runtime/Engine.h"
#include "support/EngineModules.h"

namespace engine::console {
namespace {

// The engine is a member, so each test gets a new one and neither an open console nor added
// options carry over.
class ConsoleModuleTest : public ::testing::Test {
protected:
    DebugConsole& Console() {
        DebugConsole* console = engine.GetScene().GetService<DebugConsole>();
        EXPECT_NE(console, nullptr);
        return *console;
    }
    // Press and release arrive before the same frame, so the toggle must react to the press
    // itself; the key is already up when the frame runs.
    void PressBackquote() {
        engine.GetInput().InjectKey(Key::Backquote, true);
        engine.GetInput().InjectKey(Key::Backquote, false);
        engine.Frame(1.0 / 60.0);
    }
    Json Get() {
        auto answer = engine.GetAutomation().Execute("get console");
        EXPECT_TRUE(answer);
        return answer ? *answer : Json();
    }

    testing_support::ModularEngine engine;
};

TEST_F(ConsoleModuleTest, EveryEngineHasItsOwnConsoleService) {
    EXPECT_NE(engine.FindModule("console"), nullptr);
    DebugConsole* mine = &Console();
    {
        testing_support::ModularEngine other;
        DebugConsole* theirs = other.GetScene().GetService<DebugConsole>();
        ASSERT_NE(theirs, nullptr);
        EXPECT_NE(theirs, mine);
    }
    // The second engine is gone by now, and its shutdown must not have removed this one's console.
    EXPECT_EQ(engine.GetScene().GetService<DebugConsole>(), mine);
}

TEST_F(ConsoleModuleTest, BackquoteTogglesThroughTheInput) {
    EXPECT_FALSE(Console().IsOpen());
    PressBackquote();
    EXPECT_TRUE(Console().IsOpen());
    engine.Frame(1.0 / 60.0);
    EXPECT_TRUE(Console().IsOpen()) << "a held or idle key does not toggle again";
    PressBackquote();
    EXPECT_FALSE(Console().IsOpen());

    // The game's debug screen opens it directly; the key still closes it.
    Console().SetOpen(true);
    PressBackquote();
    EXPECT_FALSE(Console().IsOpen());
}

TEST_F(ConsoleModuleTest, HeadlessTheConsoleNeverHoldsThePointer) {
    Console().SetOpen(true);
    // A press while the console is open would be the moment to claim the pointer, but without
    // anything drawn there is nothing to click on.
    engine.GetInput().InjectPointer({100, 100}, true);
    engine.Frame(1.0 / 60.0);
    EXPECT_FALSE(engine.GetInput().PointerBlocked());
    EXPECT_EQ(Get()["drawn"], false);
}

TEST_F(ConsoleModuleTest, GetConsoleReportsOpenFlagAndOptionsInOrder) {
    auto cheats = std::make_shared<OptionsContainer>();
    // Added in the opposite order to the one expected below, so a report in order of insertion
    // fails.
    cheats->AddOption("TimeScale_Three", "Default", 0, [] {});
    cheats->AddOption("CheatGetMoney", "Cheats", 5, [] {});
    Console().AddContainer(cheats);

    Json closed = Get();
    EXPECT_EQ(closed["open"], false);
    ASSERT_EQ(closed["options"].size(), 2u) << closed.dump();
    EXPECT_EQ(closed["options"][0]["name"], "CheatGetMoney");
    EXPECT_EQ(closed["options"][0]["category"], "Cheats");
    EXPECT_EQ(closed["options"][0]["priority"], 5);
    EXPECT_EQ(closed["options"][1]["name"], "TimeScale_Three");
    EXPECT_FALSE(closed["options"][0].contains("button")) << "nothing is on screen headless";

    PressBackquote();
    EXPECT_EQ(Get()["open"], true);
}

TEST_F(ConsoleModuleTest, TheServiceAndQueryGoWhenTheEngineQuits) {
    engine.NotifyQuit();
    EXPECT_EQ(engine.GetScene().GetService<DebugConsole>(), nullptr);
    auto answer = engine.GetAutomation().Execute("get console");
    // An answer must still come after quitting, one that says "ok": false. ASSERT guards the
    // dereference that follows.
    ASSERT_TRUE(answer);
    EXPECT_EQ((*answer)["ok"], false) << answer->dump();
    EXPECT_EQ((*engine.GetAutomation().Execute("cheat CheatGetMoney"))["ok"], false);
    engine.Frame(1.0 / 60.0);  // the console's frame step outlives it harmlessly
}

}  // namespace
}  // namespace engine::console
