/*
 * Defines the single shared state behind the header's inline cheat accessors.
 */
#include "devtools/cheats.h"

engine::ManagerState<Cheats::State> Cheats::state;
