#pragma once
// Automation verbs that feed the input state from a script, so headless runs press keys and touch the screen
// through the same queue as the platform layer.

namespace engine {

class Automation;
class Input;

/// Adds "key NAME [down|up|press]", "pointer X Y [down|up|move]" and "get input" to the command table.
/// `press` feeds a down and an up for the next frame.
void RegisterInputAutomation(Automation& automation, Input& input);

}  // namespace engine
