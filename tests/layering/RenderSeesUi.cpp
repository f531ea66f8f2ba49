// Must not compile: the renderer sits below the UI.
#include "engine/ui/Ui.h"
