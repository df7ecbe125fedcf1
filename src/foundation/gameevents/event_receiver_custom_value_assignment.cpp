#include "foundation/gameevents/event_receiver_custom_value_assignment.h"

#include "foundation/gameevents/custom_values.h"

void EventReceiver_CustomValueAssignment::ReceiveEvent(
    const Corvo::Common::GameEvents::GameEventInfo& payload) {
    GameEventReceiver::ReceiveEvent(payload);
    // A missing text is empty, which the assignment language reports as malformed.
    CustomValues::ParseAssignment(payload.GetString("Assignment"));
}
