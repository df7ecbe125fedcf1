#pragma once

#include "player/movement/actor_player_movement_control.h"

// The human form's movement control: inside a rhythm puzzle room the hero runs at 0.85 of his
// running speed and jumps with 0.7 of his jump power (walking is unchanged). The modifiers are set
// after the frame's control, so a room entered or left takes effect from the next frame.
class Actor_PlayerMovementControl_Jory : public Actor_PlayerMovementControl {
public:
    static constexpr float kPuzzleRunModifier = 0.85f;
    static constexpr float kPuzzleJumpModifier = 0.7f;

    void UpdateBehaviour() override;
};
