/*
 * Counts down after the scene start, then looks once for a pending phone call and runs the phone
 * trigger list for it. Update owns the timing and the once-only flag; Check finds the pair, writes
 * its prefab into the list's first trigger and executes the whole list.
 */
#include "story/conversations/cell_phone_saver.h"

#include "engine/core/log.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "foundation/gameevents/custom_values.h"
#include "foundation/gameevents/game_event_manager.h"

using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Common::GameEvents::ObjectIDPair;

void CellPhoneSaver::Update() {
    if (_checked) return;
    if (_checkTimer > 0) {
        // The check falls on the update after the timer has run out: with 0.5 s frames, six
        // updates take 3 to 0 and the seventh checks.
        _checkTimer -= engine::Time::deltaTime();
        return;
    }
    _checked = true;
    Check();
}

void CellPhoneSaver::Check() {
    for (const CellPhoneIDPair& pair : _idPairs) {
        if (CustomValues::GetCustomValue(pair.customValueID) != 1) continue;
        ObjectIDPair* slot = nullptr;
        if (!_phoneTrigger.empty())
            for (ObjectIDPair& object : _phoneTrigger.front().objects)
                if (object.id == kConversationPrefab) {
                    slot = &object;
                    break;
                }
        if (slot == nullptr) {
            engine::Log::Error(
                "CellPhoneSaver on \"{}\": the pending call \"{}\" cannot be queued again: the phone trigger "
                "list's first trigger has no \"{}\" object.",
                gameObject().name(), pair.customValueID, kConversationPrefab);
            return;
        }
        slot->value = pair.conversationPrefab;
        GameEventManager::Execute(_phoneTrigger);
        // One call per scene start: later pairs that also read 1 are not looked at.
        return;
    }
}
