#pragma once
// Test fixture that runs frames the way the engine does, at the headless runner's fixed 1/60 s, and records
// what routines and tasks do as "what@frame:step" (step 3 = per-frame step, 4 = routines, 8 = end of frame).

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace engine {

class FrameDriver : public ::testing::Test {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    // Marks its own destruction, to show a coroutine frame's locals going away.
    struct Guard {
        FrameDriver& Driver;
        std::string Name;
        ~Guard() { Driver.Mark(Name + " destroyed"); }
    };

    void SetUp() override { Log::AddSink(_log); }
    void TearDown() override { Log::RemoveSink(_log.get()); }

    // Runs `action` in the per-frame step (3) of frame `frame`.
    void AtStep3(uint64_t frame, std::function<void()> action) {
        _actions[frame].push_back(std::move(action));
    }

    void RunFrame() {
        Time.BeginFrame(kFrame);
        Step = 3;
        for (auto& action : _actions[Time.FrameCount()]) {
            action();
        }
        Step = 4;
        Scheduler.ResumeFrame(Time);
        Step = 8;
        Scheduler.ResumeEndOfFrame();
        Step = 0;
    }
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) {
            RunFrame();
        }
    }

    void Mark(const std::string& what) {
        Events.push_back(fmt::format("{}@{}:{}", what, Time.FrameCount(), Step));
    }
    std::vector<std::string> TakeEvents() { return std::exchange(Events, {}); }

    std::vector<std::string> Errors() const {
        std::vector<LogRecord> records;
        _log->Read(0, records);
        std::vector<std::string> errors;
        for (const auto& record : records) {
            if (record.Level == LogLevel::Error) {
                errors.push_back(record.Text);
            }
        }
        return errors;
    }

private:
    std::shared_ptr<MemoryLogSink> _log = std::make_shared<MemoryLogSink>();
    std::map<uint64_t, std::vector<std::function<void()>>> _actions;

public:
    Clock Time;
    int Step = 0;
    std::vector<std::string> Events;
    // Last, so it goes first: routines it destroys still find the events and the clock.
    RoutineScheduler Scheduler{&Time};
};

}  // namespace engine
