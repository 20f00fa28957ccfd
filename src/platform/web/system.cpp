// What the game asks of the browser before anything else runs: nothing.
// The page itself is ready before the game's code is loaded.

#include "platform/system.h"

void prepareSystem() {}
