#include "game/ui/gameplay/ItemPanel.h"

#include <string>

#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"
#include "game/data/ItemData.h"

namespace game {
namespace {

// Snaps the transform back to its own size and gives it a small pop.
void Pop(engine::Transform& transform, float duration) {
    auto* tweens = engine::tween::SceneTweens(transform.GetObject());
    if (!tweens) {
        return;
    }
    tweens->ResetTweensOf(transform);
    tweens->PunchScale(transform, glm::vec3(0.1f), duration, 2, 0.5f);
}

}  // namespace

void ItemPanel::SetItem(ItemData& data, int amount) {
    itemImage->SetSprite(data.ItemSprite);
    amountText->SetText(std::to_string(amount));
    // Number and done mark exclude each other: 3 shows the number, 0 or less the mark.
    doneImage->SetActive(amount <= 0);
    amountText->GetObject().SetActive(amount > 0);
    Pop(itemImage->GetTransform(), 0.1f);
    Pop(panelGo->GetTransform(), 0.15f);
}

void ItemPanel::PlayVfx() {
    if (engine::SceneObject* effect = vfx.Get()) {
        effect->SetActive(false);
        effect->SetActive(true);
    }
}

/// Registers the authored types of this file with the reflection registry.
void RegisterItemPanelTypes() {
    engine::RegisterComponent<ItemPanel>("ItemPanel")
        .Field("panelGo", &ItemPanel::panelGo)
        .Field("itemImage", &ItemPanel::itemImage)
        .Field("amountText", &ItemPanel::amountText)
        .Field("doneImage", &ItemPanel::doneImage)
        .Field("vfx", &ItemPanel::vfx);
}

}  // namespace game
