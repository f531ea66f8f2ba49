#pragma once
// Counts mission progress: every TaskEvent of the frame adds its Value (1 when it carries none) to the
// player's counter of its task kind, and the current mission's count of done tasks and its completed flag
// follow the counters. Runs last in the update group, after the money systems, so every event raised by a
// system or a screen handler in the frame is counted before the one-frame events go.

#include "engine/ecs/Ecs.h"
#include "game/data/SharedData.h"
#include "game/progression/ProgressionEvents.h"

namespace game {

class TaskProgressSystem : public engine::ecs::IRunSystem {
public:
    void Run() override;

private:
    /// CompletedCounter and IsCompleted of the mission at MissionIdx, from the counters.
    void UpdateCurrentMission();

    engine::ecs::Inject<SharedData> _data;
    engine::ecs::Filter<engine::ecs::Inc<TaskEvent>> _taskEvents;
    // The mission last brought up to date; a claim or the debug command moves the index.
    int _updatedMissionIdx = -1;
};

}  // namespace game
