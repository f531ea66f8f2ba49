#pragma once

#include "engine/host/ModuleHost.h"

namespace engine {

/// The debug console as an engine module: a DebugConsole scene service, the backquote key toggling it,
/// `get console` and `cheat NAME`, and, while a window session has a renderer, the open panel drawn as the
/// topmost screen overlay, holding the pointer when it is over the panel.
Module ConsoleModule();

}  // namespace engine
