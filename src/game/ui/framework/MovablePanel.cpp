/*
 * Slides a panel between two authored points by tween, or places it at the start point directly.
 * Both slides go through MoveTo, which needs a tween manager for the panel's scene and otherwise
 * leaves the panel where it is.
 */
#include "game/ui/framework/MovablePanel.h"

#include "engine/scene/Reflection.h"
#include "engine/tween/Tween.h"

namespace game {

void MovablePanel::RegisterFields() {
    engine::RegisterRecord<MovablePanel>("MovablePanel")
        .Field("Panel", &MovablePanel::Panel)
        .Field("StartPoint", &MovablePanel::StartPoint)
        .Field("EndPoint", &MovablePanel::EndPoint)
        .Field("Time", &MovablePanel::_time);
}

void MovablePanel::MoveToStart() {
    MoveTo(StartPoint);
}

void MovablePanel::MoveToEnd() {
    MoveTo(EndPoint);
}

void MovablePanel::MoveTo(const engine::Ref<engine::Transform>& point) {
    engine::tween::TweenManager* tweens = engine::tween::SceneTweens(Panel->GetObject());
    if (!tweens) {
        return;
    }
    // Must come before the new move, so that an earlier slide does not keep pulling the panel
    // towards the other point.
    tweens->ResetTweensOf(*Panel);
    tweens->Move(*Panel, point->Position(), _time);
}

void MovablePanel::InstantMoveToStart() {
    Panel->SetPosition(StartPoint->Position());
}

}  // namespace game
