/*
 * Keeps one flag in step with the lead player's entering and leaving of the volume; other actors
 * get just the base handling.
 */
#include "story/missions/trigger_object_layered_waypoint.h"

#include "player/actor/actor_player.h"

void TriggerObject_LayeredWaypoint::TriggerAction(Actor* actor) {
    TriggerObject::TriggerAction(actor);
    if (actor && actor == Actor_Player::leadPlayer()) _playerInside = true;
}

void TriggerObject_LayeredWaypoint::ResetAction(Actor* actor) {
    TriggerObject::ResetAction(actor);
    if (actor && actor == Actor_Player::leadPlayer()) _playerInside = false;
}
