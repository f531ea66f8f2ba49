#pragma once
// The object templates of effects and world texts that rules spawn, and the pools filled in advance.

#include "game/core/SerializableDictionary.h"
#include "game/data/ContentRefs.h"

namespace game {

/// Templates to pool, and how many copies to make in advance.
using PoolPrefab = SerializableDictionary<TemplateRef, int>;

/// Object templates of effects and world texts.
struct PrefabData {
    /// An empty object (the audio service keeps its sources on a copy).
    TemplateRef EmptyPrefab;
    TemplateRef InitTerrainPrefab;
    TemplateRef DropMoneyPrefab;
    /// Shovel level-up and big-shovel effect.
    TemplateRef UpgradeVfxPrefab;
    TemplateRef SpeedUpUpgradeVfxPrefab;
    TemplateRef BloodVfxPrefab;
    TemplateRef MetalHitVfxPrefab;
    /// Dynamite blast.
    TemplateRef ExplosionVfxPrefab;
    /// An item or decor piece is dug out.
    TemplateRef DustVfxPrefab;
    /// The icon flying to an item counter.
    TemplateRef DropItemUiPrefab;
    TemplateRef DamageWorldUiPrefab;
    /// The floating experience text.
    TemplateRef WorldUiPrefab;
    PoolPrefab PoolPrefabData;
};

}  // namespace game
