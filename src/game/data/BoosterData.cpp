/*
 * Answers stock and unlock questions for one booster by looking up its type in the player's
 * tables, reached through the data hub. The asset itself holds only tuning, so the hub link must
 * be set before either query is called.
 */
#include "game/data/BoosterData.h"

#include "game/data/PlayerData.h"
#include "game/data/SharedData.h"

namespace game {

int BoosterData::GetAmount() const {
    // BoosterType here is the member, which hides the enum of the same name inside the class.
    return SharedData->PlayerData->Boosters.At(BoosterType);
}

bool BoosterData::IsOpen() const {
    return SharedData->PlayerData->OpenBoosters.At(BoosterType) > 0;
}

/// Registers the authored types of this file with the reflection registry.
void RegisterBoosterDataTypes() {
    engine::RegisterEnum<game::BoosterType>("BoosterType", {{"BigShovel", BoosterType::BigShovel},
                                                            {"Dynamite", BoosterType::Dynamite},
                                                            {"Scanner", BoosterType::Scanner},
                                                            {"SpeedUp", BoosterType::SpeedUp}});
    engine::RegisterAsset<BoosterData>("BoosterData")
        .Field("BoosterType", &BoosterData::BoosterType)
        .Field("WorkingTime", &BoosterData::WorkingTime)
        .Field("BoosterName", &BoosterData::BoosterName)
        .Field("Value", &BoosterData::Value)
        .Field("Sprite", &BoosterData::Sprite);
}

}  // namespace game
