#pragma once

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "foundation/gameevents/trigger_object.h"

class ChaseDirector;

// A fall volume of the villain chase: an actor dropping into it puts the chase back at the start of
// the last checkpoint's path.
class ResetCheckpointTrigger : public TriggerObject {
public:
    void TriggerAction(Actor* actor) override;  // the base action, then the director's reset

    // ---- Authoring --------------------------------------------------------------------------------
    void SetChaseDirector(ChaseDirector* director);

private:
    engine::Ref<ChaseDirector> _chaseDirector;
    engine::LogOnce _noDirector;
};
