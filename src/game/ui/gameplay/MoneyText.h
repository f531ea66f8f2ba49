#pragma once
// The money labels of the menu and the game screen: how they write an amount, read back the number they
// show, count up to a new amount and pulse when it changes.

#include <string>
#include <string_view>

namespace engine::ui {
class Label;
}
namespace engine::tween {
class Tween;
}

namespace game::MoneyText {

/// The amount rounded to a whole number ("{0:0}"): 12.5 -> "13", -0.4 -> "0".
std::string Format(double amount);
/// The number a label shows, group commas ignored ("1,250" -> 1250); 0 when it is not a number.
double Parse(std::string_view text);
/// Puts back the label's running pulses and starts a new one.
void Pulse(engine::ui::Label& label);
/// Counts the label from the number it shows to `amount` over 0.3 s (OutQuad), writing each step rounded,
/// then pulses it. `countUp` is the label's running count-up: a change during one carries on from the
/// number on the label now. Without a tween manager the amount is written at once.
void CountUp(engine::ui::Label& label, engine::tween::Tween& countUp, double amount);

}  // namespace game::MoneyText
