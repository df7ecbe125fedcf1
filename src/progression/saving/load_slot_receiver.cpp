#include "progression/saving/load_slot_receiver.h"

engine::ManagerState<LoadSlotReceiver::State> LoadSlotReceiver::state;
