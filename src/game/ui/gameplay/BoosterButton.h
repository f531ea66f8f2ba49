#pragma once
// One booster button of the game screen: the booster's picture, name and stock, a lock until it is unlocked,
// a cover when none is left, and a border that empties over the booster's working time after a tap.

#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneComponent.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Routine.h"

namespace engine::ui {
class Image;
class Label;
}  // namespace engine::ui

namespace game {

class ActionButton;
class BoosterData;

/// The button of one booster.
class BoosterButton : public engine::SceneComponent {
public:
    engine::Ref<engine::ui::Label> boosterNameText;
    engine::Ref<engine::ui::Label> amountText;
    engine::Ref<ActionButton> boosterButton;
    engine::Ref<engine::ui::Image> boosterImage;
    /// Enabled only for an unlocked booster.
    engine::Ref<engine::ui::Image> backgroundImage;
    /// Shown while the booster works.
    engine::Ref<engine::SceneObject> activatedBorder;
    /// Runs from full to empty over the working time.
    engine::Ref<engine::ui::Image> activatedBorderImage;
    /// Shown over the button when no booster is left; it catches the taps then.
    engine::Ref<engine::SceneObject> cover;
    engine::Ref<engine::SceneObject> lockImage;
    engine::Ref<engine::SceneObject> unlockPanel;

    /// Raised by a tap with the button's booster.
    engine::Event<BoosterData&> UseBooster;
    /// Raised when a working time started by a tap has run out.
    engine::Event<BoosterData&> Reloaded;

    BoosterButton() = default;
    /// The copy starts without a booster, taps or working periods.
    BoosterButton(const BoosterButton& other);
    ~BoosterButton() override;

    /// Shows this booster and ends every working period at once.
    void UpdateInfoByData(BoosterData& data);
    /// Refreshes the stock and the cover.
    void SetActivated();
    /// The button's booster (null before UpdateInfoByData).
    BoosterData* Data() const { return _boosterData; }

    void OnDestroy() override;

private:
    void OnBoosterTap();
    engine::Routine WorkingTime(BoosterData& data);
    void StopRoutines();

    BoosterData* _boosterData = nullptr;
    engine::EventHandle _tapHandle = 0;
};

}  // namespace game
