#pragma once

#include <cstdint>

#include "engine/core/object.h"
#include "engine/scene/component.h"

class Actor;
class Actor_Camera;

// One entry of the older camera rig's stack (Actor_Camera): the entry with the highest priority
// writes the rig's whole camera state each frame or step. Derived behaviours say their priority and
// whether the next one should cut rather than blend when they give the camera up.
class CameraBehaviour : public engine::Component {
public:
    // Lowest first. Not the numbers of CameraPriorityLevel (the request rig): never compare them.
    enum class CameraPriority : int32_t {
        CharacterController = 0,
        Ability = 1,
        TriggerZone = 2,
        Minigame = 3,
        Conversation = 4,
        Cutscene = 5,
    };

    virtual bool SnapOnLosePriority() const { return false; }
    virtual CameraPriority GetCameraPriority() const { return CameraPriority::CharacterController; }
    virtual void Initialize(Actor* parentActor);  // remembers the actor and finds its rig
    virtual void Snap() {}
    // Snaps when nothing had the camera before or the previous holder asks for a cut.
    virtual void OnGainPriority(CameraBehaviour* previousBehaviour);
    virtual void OnLosePriority() {}
    virtual void UpdateBehaviour() {}       // per frame, while it has priority
    virtual void FixedUpdateBehaviour() {}  // per fixed step, while it has priority

    // false -> true calls OnGainPriority with the previous holder, true -> false OnLosePriority.
    void SetHasPriority(bool hasPriority, CameraBehaviour* previousBehaviour);
    bool hasPriority() const { return _hasPriority; }
    Actor* parentActor() const;    // none once the actor is gone
    Actor_Camera* camera() const;  // the actor's older rig, or none

protected:
    void OnDestroy() override;  // gives the camera up when destroyed while holding it

private:
    engine::Ref<Actor> _parentActor;
    bool _hasPriority = false;
    engine::Ref<Actor_Camera> _camera;
};
