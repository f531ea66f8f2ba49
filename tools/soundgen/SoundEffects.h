#pragma once
// The game's sound effects, each a small recipe of oscillators, noise, envelopes and filters. All mono at
// kEffectRate, levelled by the catalogue afterwards.

#include "Sound.h"

namespace soundgen {

inline constexpr int kEffectRate = 32000;

namespace effects {

Sound UiClick();            // a soft, short tick
Sound UiUpgrade();          // three quick rising bell notes
Sound Explosion();          // a boom, a rumble and falling debris
Sound Death();              // a wobbling downward glide
Sound Dig();                // a crunchy scrape, short enough to repeat every 0.3 s
Sound Dug();                // the pop of an item coming out of the ground, with a crumble and a glint
Sound Pop();                // a small bubble pop
Sound Powerup();            // a rising chime
Sound DisablePowerup();     // the same chime falling and darkening
Sound LevelComplete();      // a short brass fanfare
Sound LevelFailed();        // the sad trombone
Sound Scan();               // a sonar ping with its echoes over a sweep
Sound Buff();               // a shimmering major swell
Sound CarHit(int variant);  // a crash: thud, crunch, metal and glass (two takes)
Sound Stack();              // a pure pick-up blip, pitched up per item by the game

}  // namespace effects
}  // namespace soundgen
