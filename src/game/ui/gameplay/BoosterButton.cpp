/*
 * Shows one booster's state and turns taps into booster use. UpdateInfoByData binds the booster
 * and must come first; until then refreshes and taps do nothing. A tap starts a timed routine that
 * drives the border and then raises UseBooster; the routine raises Reloaded when its time is up.
 * The button does not change the stock itself: listeners spend the booster and call SetActivated
 * to refresh the display.
 */
#include "game/ui/gameplay/BoosterButton.h"

#include <string>

#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"
#include "game/data/BoosterData.h"
#include "game/ui/framework/ActionButton.h"

namespace game {

// Copies only the authored references. The events, the booster pointer and the tap handle keep
// their defaults, because they belong to the original's listeners and subscription. A new authored
// field has to be added here by hand, or copies will lose it.
BoosterButton::BoosterButton(const BoosterButton& other)
    : engine::SceneComponent(other),
      boosterNameText(other.boosterNameText),
      amountText(other.amountText),
      boosterButton(other.boosterButton),
      boosterImage(other.boosterImage),
      backgroundImage(other.backgroundImage),
      activatedBorder(other.activatedBorder),
      activatedBorderImage(other.activatedBorderImage),
      cover(other.cover),
      lockImage(other.lockImage),
      unlockPanel(other.unlockPanel) {}

BoosterButton::~BoosterButton() = default;

void BoosterButton::UpdateInfoByData(BoosterData& data) {
    _boosterData = &data;
    // A stopped routine never reaches its own end, so the border is hidden here and Reloaded is
    // not raised for that period.
    StopRoutines();
    activatedBorder->SetActive(false);
    const int amount = data.GetAmount();
    const bool unlocked = data.IsOpen();
    cover->SetActive(amount <= 0);
    lockImage->SetActive(!unlocked);
    backgroundImage->SetEnabled(unlocked);
    unlockPanel->SetActive(unlocked);
    boosterImage->SetSprite(data.Sprite);
    amountText->SetText(std::to_string(amount));
    boosterNameText->SetText(data.BoosterName);
    // Drops the tap handler of an earlier call; otherwise a second call would make one tap count
    // twice.
    boosterButton->ClickEvent.Remove(_tapHandle);
    _tapHandle = boosterButton->ClickEvent.Add([this] { OnBoosterTap(); });
}

void BoosterButton::SetActivated() {
    if (!_boosterData) {
        return;
    }
    // Leaves the routine and the border alone, so a refresh does not end a working period. When
    // the last booster is spent, the text becomes "0" and the cover goes on.
    const int amount = _boosterData->GetAmount();
    amountText->SetText(std::to_string(amount));
    cover->SetActive(amount <= 0);
}

void BoosterButton::OnBoosterTap() {
    if (!_boosterData) {
        return;
    }
    BoosterData& data = *_boosterData;
    // No working period without a booster to spend; the cover normally keeps such taps away.
    if (data.GetAmount() <= 0) {
        return;
    }
    if (auto* scheduler = GetScene()->GetService<engine::RoutineScheduler>()) {
        scheduler->Start(WorkingTime(data), this);
    }
    // The stock is still unspent here; a listener takes the booster off. Without a scheduler the
    // booster is still used, but there is no border and no Reloaded.
    UseBooster.Invoke(data);
}

// The booster is held by reference across the wait, so it must outlive the routine.
engine::Routine BoosterButton::WorkingTime(BoosterData& data) {
    cover->SetActive(true);
    activatedBorder->SetActive(true);
    engine::ui::Image& border = *activatedBorderImage;
    // The previous period's tween ends at zero, so the fill has to be set back to full.
    border.SetFillAmount(1.0f);
    if (auto* tweens = engine::tween::SceneTweens(GetObject())) {
        // A tap during a working period starts the border over; the older fill is put back and dropped.
        tweens->ResetTweensOf(&border);
        tweens
            ->To<float>([&border] { return border.FillAmount; },
                        [&border](float v) { border.SetFillAmount(v); }, 0.0f, data.WorkingTime)
            .SetTarget(&border)
            .SetLink(border);
    }
    co_await engine::WaitSeconds{data.WorkingTime};
    activatedBorder->SetActive(false);
    // The cover is not lowered here; a listener does that by calling SetActivated, which decides
    // from the stock.
    Reloaded.Invoke(data);
}

void BoosterButton::StopRoutines() {
    if (engine::Scene* scene = GetScene()) {
        if (auto* scheduler = scene->GetService<engine::RoutineScheduler>()) {
            scheduler->StopAll(this);
        }
    }
}

void BoosterButton::OnDestroy() {
    StopRoutines();
    // The tap handler captures this component, so it must be removed before the component goes.
    // The button may already be gone by then, hence the check.
    if (ActionButton* button = boosterButton.Get()) {
        button->ClickEvent.Remove(_tapHandle);
    }
    _tapHandle = 0;
}

/// Registers the authored types of this file with the reflection registry.
void RegisterBoosterButtonTypes() {
    engine::RegisterComponent<BoosterButton>("BoosterButton")
        .Field("boosterNameText", &BoosterButton::boosterNameText)
        .Field("amountText", &BoosterButton::amountText)
        .Field("boosterButton", &BoosterButton::boosterButton)
        .Field("boosterImage", &BoosterButton::boosterImage)
        .Field("backgroundImage", &BoosterButton::backgroundImage)
        .Field("activatedBorder", &BoosterButton::activatedBorder)
        .Field("activatedBorderImage", &BoosterButton::activatedBorderImage)
        .Field("cover", &BoosterButton::cover)
        .Field("lockImage", &BoosterButton::lockImage)
        .Field("unlockPanel", &BoosterButton::unlockPanel);
}

}  // namespace game
