/*
 * Rewrites both modifiers every frame from the puzzle state, so nothing has to restore them when a
 * puzzle ends.
 */
#include "player/movement/actor_player_movement_control_jory.h"

#include "story/activities/thrum_puzzle.h"

void Actor_PlayerMovementControl_Jory::UpdateBehaviour() {
    Actor_PlayerMovementControl::UpdateBehaviour();
    const bool inPuzzle = ThrumPuzzle::inPuzzle();
    SetMovementSpeedModifier(inPuzzle ? kPuzzleRunModifier : 1.0f);
    SetJumpHeightModifier(inPuzzle ? kPuzzleJumpModifier : 1.0f);
}
