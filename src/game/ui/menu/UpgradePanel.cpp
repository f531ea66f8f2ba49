/*
 * Fills an upgrade's shop card and reports a press of its buy button. UpdateInfoByData is the
 * entry point: it remembers the upgrade, writes the texts, attaches the click handler and sets the
 * lock and the cover. A press goes through BuyUpgradeClick to the BuyUpgrade event with the
 * remembered upgrade; the card changes neither level nor money, and shows new values only after
 * another UpdateInfoByData. The static text helpers depend on the upgrade alone.
 */
#include "game/ui/menu/UpgradePanel.h"

#include <fmt/format.h>

#include "engine/scene/Reflection.h"
#include "engine/ui/Ui.h"
#include "game/core/Utility.h"
#include "game/data/UpgradeData.h"
#include "game/ui/framework/ActionButton.h"

namespace game {

// The remembered upgrade and the click handle are not taken over: the handle belongs to the
// source's registration, and a copy using it could remove the wrong handler.
UpgradePanel::UpgradePanel(const UpgradePanel& other)
    : engine::SceneComponent(other),
      panelImage(other.panelImage),
      upgradeImage(other.upgradeImage),
      upgradeImage2(other.upgradeImage2),
      nameText(other.nameText),
      nameText2(other.nameText2),
      levelText(other.levelText),
      statText(other.statText),
      priceText(other.priceText),
      buyButton(other.buyButton),
      coverGo(other.coverGo),
      openedByMissionGo(other.openedByMissionGo),
      openedByMissionText(other.openedByMissionText),
      rectT(other.rectT) {}

// Levels are stored from zero, so GetLevel() of 0 reads "Level 1".
std::string UpgradePanel::LevelText(const UpgradeData& upgrade) {
    return fmt::format("Level {}", upgrade.GetLevel() + 1);
}

// Shows the present value, then the next level's in a colour tag. Working time is tested first and
// wins over the percent flag. Percent stats are stored as fractions, so 0.25 going to 0.5 reads
// 25% -> 50%.
std::string UpgradePanel::StatText(const UpgradeData& upgrade) {
    if (upgrade.IsUpgradeSkillWorkingTime) {
        return fmt::format("{}s. -> <color=#3AC400>{}s.</color>",
                           Utility::FormatNumber(upgrade.GetSkillWorkTimeForPlayer(), "F1"),
                           Utility::FormatNumber(upgrade.GetSkillWorkTimeByNextLevel(), "F1"));
    }
    const double current = upgrade.GetStatModifierValueByLevelForPlayer();
    const double next = upgrade.GetStatModifierValueByNextLevel();
    if (upgrade.IsStatIsPercent) {
        return fmt::format("{}% -> <color=#3AC400>{}%</color>", Utility::FormatNumber(current * 100, "F0"),
                           Utility::FormatNumber(next * 100, "F0"));
    }
    // Energy keeps two decimals, so a step smaller than one stays visible; the other plain stats
    // are written as whole numbers.
    const char* format = upgrade.StatType == StatType::Energy ? "F2" : "F0";
    return fmt::format("{} -> <color=#3AC400>{}</color>", Utility::FormatNumber(current, format),
                       Utility::FormatNumber(next, format));
}

std::string UpgradePanel::PriceText(const UpgradeData& upgrade) {
    return Utility::Format(upgrade.GetPrice(), "N0", 1000, 1000, false, true) + " <sprite=0>";
}

// Counts missions as MissionPanel does: OpenMissionNum 4 asks for Mission 5, the number on that
// mission's card.
std::string UpgradePanel::OpenedByMissionText(const UpgradeData& upgrade) {
    return fmt::format("Complete Mission {} to unlock", upgrade.OpenMissionNum + 1);
}

void UpgradePanel::UpdateInfoByData(UpgradeData& upgradeData) {
    // Only the address is kept, so the upgrade data must outlive the card's use of it.
    _upgradeData = &upgradeData;
    _isAlreadyBought = false;
    for (engine::ui::Image* image : {upgradeImage.Get(), upgradeImage2.Get()}) {
        if (image) {
            image->SetSprite(upgradeData.UpgradeSprite);
        }
    }
    for (engine::ui::Label* label : {nameText.Get(), nameText2.Get()}) {
        if (label) {
            label->SetText(upgradeData.UpgradeName);
        }
    }
    levelText->SetText(LevelText(upgradeData));
    priceText->SetText(PriceText(upgradeData));
    statText->SetText(StatText(upgradeData));
    if (!_isAlreadyBought) {
        RegisterClick();
    }
    // The lock's text and object are used only for upgrades tied to a mission, so other cards can
    // leave those two references unassigned.
    if (upgradeData.IsOpenByMission) {
        openedByMissionText->SetText(OpenedByMissionText(upgradeData));
        openedByMissionGo->SetActive(!upgradeData.IsOpenedByMission());
    }
    coverGo->SetActive(!upgradeData.CanBuyIt());
}

void UpgradePanel::BuyUpgradeClick() {
    // A press before any upgrade was set, or with no listener attached, does nothing.
    if (_upgradeData && BuyUpgrade.Count() > 0) {
        BuyUpgrade.Invoke(*_upgradeData);
    }
}

void UpgradePanel::RegisterClick() {
    // Drops the earlier handler first, so a card refreshed five times still raises BuyUpgrade once
    // per press.
    RemoveClick();
    if (ActionButton* button = buyButton.Get()) {
        _clickHandle = button->ClickEvent.Add([this] { BuyUpgradeClick(); });
    }
}

void UpgradePanel::RemoveClick() {
    // A handle of 0 means nothing is registered. It is reset even when the button has gone, which
    // makes repeated calls harmless.
    if (ActionButton* button = buyButton.Get(); button && _clickHandle != 0) {
        button->ClickEvent.Remove(_clickHandle);
    }
    _clickHandle = 0;
}

// A disabled card stops listening. Enabling it does not bring the handler back by itself;
// RegisterClick has to run again, as it does in UpdateInfoByData.
void UpgradePanel::OnDisable() {
    RemoveClick();
}

/// Registers the authored types of this file with the reflection registry.
void RegisterUpgradePanelTypes() {
    // The images, name labels and buy button may be left empty, as they are tested before use;
    // levelText, statText, priceText and coverGo are used unchecked and must be assigned.
    engine::RegisterComponent<UpgradePanel>("UpgradePanel")
        .Field("panelImage", &UpgradePanel::panelImage)
        .Field("upgradeImage", &UpgradePanel::upgradeImage)
        .Field("upgradeImage2", &UpgradePanel::upgradeImage2)
        .Field("nameText", &UpgradePanel::nameText)
        .Field("nameText2", &UpgradePanel::nameText2)
        .Field("levelText", &UpgradePanel::levelText)
        .Field("statText", &UpgradePanel::statText)
        .Field("priceText", &UpgradePanel::priceText)
        .Field("buyButton", &UpgradePanel::buyButton)
        .Field("coverGo", &UpgradePanel::coverGo)
        .Field("openedByMissionGo", &UpgradePanel::openedByMissionGo)
        .Field("openedByMissionText", &UpgradePanel::openedByMissionText)
        .Field("rectT", &UpgradePanel::rectT);
}

}  // namespace game
