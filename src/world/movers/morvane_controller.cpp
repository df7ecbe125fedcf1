/*
 * Raises obstacle spots as a moving box reaches them. Start launches a routine that queries the
 * box's overlaps each frame and triggers the spots it finds, listing each one once. Reset walks
 * that list to lower them, while the routine keeps running.
 */
#include "world/movers/morvane_controller.h"

#include <algorithm>

#include "engine/physics/box_collider.h"
#include "engine/scene/game_object.h"
#include "foundation/utility/extension_functions.h"
#include "world/movers/morvane_trigger_object.h"

void MorvaneController::SetCollider(engine::BoxCollider* box) {
    _collider = box;
}

void MorvaneController::Start() {
    if (!_collider) {
        engine::Log::Error(
            "MorvaneController on \"{}\": no box collider is set, so no obstacle will rise. Set "
            "the box it watches.",
            gameObject().name());
        return;
    }
    StartRoutine(WatchRoutine());
}

engine::Routine MorvaneController::WatchRoutine() {
    _objectsTriggered.clear();
    for (;;) {
        // Looked up anew each frame; while the box is gone the routine idles instead of ending.
        if (const engine::BoxCollider* box = _collider.Get()) {
            Corvo::Common::Utility::ExtensionFunctions::OverlapBox(*box, _found, _morvaneTriggerLayer);
            for (engine::Collider* collider : _found) {
                auto* spot = collider->gameObject().GetComponent<MorvaneTriggerObject>();
                if (!spot) continue;
                // Called in each frame the spot is inside; the spot ignores repeats until it is
                // reset, and one still inside after a reset rises again on the next pass.
                spot->Trigger();
                if (std::find(_objectsTriggered.begin(), _objectsTriggered.end(),
                              static_cast<const MorvaneTriggerObject*>(spot)) == _objectsTriggered.end())
                    _objectsTriggered.emplace_back(spot);
            }
        }
        co_await engine::NextFrame{};
    }
}

void MorvaneController::Reset() {
    for (const engine::Ref<MorvaneTriggerObject>& entry : _objectsTriggered)
        if (MorvaneTriggerObject* spot = entry.Get()) spot->ResetTrigger();
}
