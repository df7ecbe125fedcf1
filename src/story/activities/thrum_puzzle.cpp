#include "story/activities/thrum_puzzle.h"

engine::ManagerState<ThrumPuzzle::State> ThrumPuzzle::state;
