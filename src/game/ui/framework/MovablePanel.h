#pragma once
// A panel that slides between two points of a screen.

#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace game {

/// Moves Panel to the world position of StartPoint or EndPoint with a tween lasting the set time.
class MovablePanel {
public:
    engine::Ref<engine::Transform> Panel;
    engine::Ref<engine::Transform> StartPoint;
    engine::Ref<engine::Transform> EndPoint;

    void SetTime(float seconds) { _time = seconds; }
    float Time() const { return _time; }
    /// Rewinds the panel's tweens and moves it to the start / end point.
    void MoveToStart();
    void MoveToEnd();
    /// Places the panel at the start point at once.
    void InstantMoveToStart();

    /// Registers the record's authored fields (Panel, StartPoint, EndPoint, Time).
    static void RegisterFields();

private:
    void MoveTo(const engine::Ref<engine::Transform>& point);

    float _time = 0.25f;
};

}  // namespace game
