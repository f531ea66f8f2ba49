/*
 * Pins the exact text and level of the lines DebugService writes to the engine log. The fixture
 * registers a memory sink for the length of one test, so a call on the service goes through the
 * global log and comes back as records to compare. Fixed formats run from a table of cases, while
 * separate tests cover the silent call and the lines that carry entity and object details.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "game/debug/DebugService.h"

namespace game {
namespace {

struct Dig {};
struct Found {};
class ScanSystem {};

class DebugServiceLog : public ::testing::Test {
protected:
    // The log is global, so the sink is added per test and the destructor takes it out again;
    // otherwise later tests would keep feeding it.
    DebugServiceLog() : _sink(std::make_shared<engine::MemoryLogSink>()) { engine::Log::AddSink(_sink); }
    ~DebugServiceLog() override { engine::Log::RemoveSink(_sink.get()); }
    std::vector<engine::LogRecord> Lines() const {
        std::vector<engine::LogRecord> out;
        _sink->Read(0, out);
        return out;
    }
    void ExpectOneLine(engine::LogLevel level, const std::string& text) const {
        auto lines = Lines();
        // A failed ASSERT leaves just this helper, which is enough to keep lines[0] from being
        // read when nothing was logged.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].Level, level);
        EXPECT_EQ(lines[0].Text, text);
    }

    DebugService _debug;
    std::shared_ptr<engine::MemoryLogSink> _sink;
};

// Call is a function object because the methods under test differ in name and argument type; Name
// doubles as the test name suffix, so it must stay alphanumeric and unique.
struct FormatCase {
    const char* Name;
    std::function<void(const DebugService&)> Call;
    engine::LogLevel Level;
    const char* Line;
};

class DebugServiceFormats : public DebugServiceLog, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(DebugServiceFormats, WritesTheFixedFormat) {
    GetParam().Call(_debug);
    ExpectOneLine(GetParam().Level, GetParam().Line);
}

// The formats have quirks that the cases hold in place: LogCurrentDebug upper-cases the tags along
// with the text, LogMyWarning writes at Info level with a "MyError: " prefix, and LogSystemInit
// prints the bare type name without its namespace.
INSTANTIATE_TEST_SUITE_P(
    Lines, DebugServiceFormats,
    ::testing::Values(FormatCase{"Log", [](const DebugService& d) { d.Log("ready"); }, engine::LogLevel::Info,
                                 "<color=white><b>ready</b></color>"},
                      FormatCase{"LogCurrentDebug",
                                 [](const DebugService& d) { d.LogCurrentDebug("Dig now"); },
                                 engine::LogLevel::Info, "<COLOR=PURPLE><B>DIG NOW</B></COLOR>"},
                      FormatCase{"LogError", [](const DebugService& d) { d.LogError("broken"); },
                                 engine::LogLevel::Error, "<color=red><b>broken</b></color>"},
                      FormatCase{"LogMyWarning", [](const DebugService& d) { d.LogMyWarning("odd"); },
                                 engine::LogLevel::Info, "MyError: <color=yellow><b>odd</b></color>"},
                      FormatCase{"LogWarning", [](const DebugService& d) { d.LogWarning("careful"); },
                                 engine::LogLevel::Warning, "<color=warning><b>careful</b></color>"},
                      FormatCase{"LogSystemInit",
                                 [](const DebugService& d) { d.LogSystemInit(ScanSystem{}); },
                                 engine::LogLevel::Info, "<color=green><b>ScanSystem</b></color>"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(DebugServiceLog, LogSystemWorkWritesNothing) {
    _debug.LogSystemWork(ScanSystem{});
    _debug.LogSystemWork(ScanSystem{}, "extra");
    EXPECT_TRUE(Lines().empty());
}

TEST_F(DebugServiceLog, EntityLinesListTheComponentTypes) {
    engine::ecs::World world;
    engine::ecs::Entity entity = world.NewEntity();
    // Get attaches the component when the entity lacks it, so these calls are made for their
    // effect and the result is dropped.
    entity.Get<Dig>();
    entity.Get<Found>();
    engine::Scene scene;
    engine::SceneObject& shovel = scene.CreateObject("Shovel");

    _debug.LogWithEcsInfo("dug", entity);
    _debug.LogWithGoAndEcsInfo("dug", shovel, entity);
    _debug.LogWithGo("plain", shovel);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    // Each type name is followed by a colon, the last one included.
    EXPECT_EQ(lines[0].Text, "dug Dig:Found:");
    EXPECT_EQ(lines[1].Text, "dug [Shovel] Dig:Found:");
    // LogWithGo leaves the object's name out, unlike LogWithGoAndEcsInfo, which puts it in
    // brackets.
    EXPECT_EQ(lines[2].Text, "plain");
}

}  // namespace
}  // namespace game
