#pragma once

#include "engine/core/object.h"
#include "engine/runtime/routine.h"
#include "engine/scene/game_object.h"
#include "foundation/gameevents/trigger_object.h"
#include "foundation/utility/position_data.h"

// One wall of a mission fence. An actor that walks into it is put back at the fence's reset point:
// a player's view fades out fast first and back in after, the lead player's or the second player's
// own view on a split screen, the whole screen otherwise. A fence without a reset point still fades
// the player out and in, without moving him. It fires again for an actor once he has left it.
class TriggerObject_MissionBounds : public TriggerObject {
public:
    static constexpr float kFadeSeconds = 0.25f;  // real seconds for each half of the put-back

    void TriggerAction(Actor* actor) override;  // the base action, then the put-back routine

    // ---- Authoring --------------------------------------------------------------------------------
    void SetResetPosition(PositionData* position) { _resetPosition = position; }  // wins over the object
    void SetResetObject(engine::GameObject* object) { _resetObject = object; }    // its position and yaw
    PositionData* resetPosition() const { return _resetPosition.Get(); }
    engine::GameObject* resetObject() const { return _resetObject.Get(); }

private:
    engine::Routine PutBackRoutine(engine::Ref<Actor> actor);

    engine::Ref<PositionData> _resetPosition;
    engine::Ref<engine::GameObject> _resetObject;
};
