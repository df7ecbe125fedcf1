#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "foundation/gameevents/game_event_trigger.h"

namespace engine {
class Prefab;
}

// Puts back, three seconds after the game scene starts, the call that was pending when the game was
// saved: the first pair whose custom value reads 1 hands its conversation template to the designers'
// phone trigger list, which queues the call again (its delay counts again). Once per scene start.
class CellPhoneSaver : public engine::Component {
public:
    struct CellPhoneIDPair {
        std::string customValueID;
        engine::Ref<engine::Prefab> conversationPrefab;
    };

    static constexpr float kCheckDelay = 3;  // game seconds after the start
    static constexpr const char* kConversationPrefab = "ConversationPrefab";

    bool checked() const { return _checked; }

    // ---- Authoring --------------------------------------------------------------------------------
    // Its first trigger carries the object pair "ConversationPrefab" that the pending call fills.
    void SetPhoneTrigger(Corvo::Common::GameEvents::GameEventTriggerList trigger) {
        _phoneTrigger = std::move(trigger);
    }
    void SetIDPairs(std::vector<CellPhoneIDPair> pairs) { _idPairs = std::move(pairs); }

private:
    void Start() override { _checkTimer = kCheckDelay; }
    void Update() override;
    void Check();

    Corvo::Common::GameEvents::GameEventTriggerList _phoneTrigger;
    std::vector<CellPhoneIDPair> _idPairs;
    bool _checked = false;
    float _checkTimer = 0;  // game seconds
};
