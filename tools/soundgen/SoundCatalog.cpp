/*
 * Ties each sound's name to the function that makes it, its target peak and its loop and stream
 * flags. The table only stores callables, so nothing is rendered until a caller invokes Make.
 */
#include "SoundCatalog.h"

#include "SoundEffects.h"
#include "Soundtrack.h"

namespace soundgen {
namespace {

// Adapts a function without parameters to the signature of Make, dropping the report flag. CarHit
// takes a variant, so it needs lambdas instead.
template <Sound (*F)()>
Sound Effect(bool) {
    return F();
}

}  // namespace

// Built on the first call and shared afterwards, so the reference stays valid between calls.
// Entries that stop after the peak keep both flags false.
const std::vector<SoundEntry>& SoundCatalog() {
    // Peaks sit near -6 dBFS; the sounds heard over and over (dig, clicks, blips) a little lower.
    static const std::vector<SoundEntry> catalog = {
        {"ost", GameplayLoop, 0, true, true},
        {"ost_menu", MenuLoop, 0, true, true},
        {"ui_click", Effect<effects::UiClick>, -10},
        {"ui_upgrade", Effect<effects::UiUpgrade>, -7},
        {"explosion", Effect<effects::Explosion>, -5},
        {"death", Effect<effects::Death>, -7},
        {"dig", Effect<effects::Dig>, -9},
        {"dug", Effect<effects::Dug>, -6},
        {"pop", Effect<effects::Pop>, -8},
        {"powerup", Effect<effects::Powerup>, -7},
        {"disable_powerup", Effect<effects::DisablePowerup>, -8},
        {"level_complete", Effect<effects::LevelComplete>, -6},
        {"level_failed", Effect<effects::LevelFailed>, -7},
        {"scan", Effect<effects::Scan>, -7},
        {"buff", Effect<effects::Buff>, -7},
        {"car_hit_1", [](bool) { return effects::CarHit(1); }, -6},
        {"car_hit_2", [](bool) { return effects::CarHit(2); }, -6},
        {"stack", Effect<effects::Stack>, -9},
    };
    return catalog;
}

}  // namespace soundgen
