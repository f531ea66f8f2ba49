// Compiles: the renderer uses the text module below it (the control that the probes build at all).
#include "engine/text/Text.h"
