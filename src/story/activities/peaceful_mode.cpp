#include "story/activities/peaceful_mode.h"

engine::ManagerState<PeacefulMode::State> PeacefulMode::state;
