/*
 * Passes true to the listed triggers within one call, in list order.
 */
#include "world/props/wood_bundle.h"

void WoodBundle::Trigger() {
    for (const Corvo::Common::GameEvents::GameEventTrigger& trigger : _eventsToTrigger) trigger.Trigger(true);
}
