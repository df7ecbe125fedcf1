/*
 * Defines the shared state behind the header's static cutscene flag.
 */
#include "story/conversations/cutscenes.h"

engine::ManagerState<Cutscenes::State> Cutscenes::state;
