#include "story/activities/thrum_puzzle.h"

#include "engine/runtime/startup.h"

namespace {
const engine::StaticReset kReset(&ThrumPuzzle::ResetState);
}
