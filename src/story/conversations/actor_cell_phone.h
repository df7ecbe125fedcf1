#pragma once

#include <deque>
#include <string>

#include "engine/core/object.h"
#include "player/actor/actor_behaviour.h"

namespace engine {
class Prefab;
}
namespace Corvo::Common::GameEvents {
class GameEventInfo;
}
class Actor_Conversation;
class Actor_Input;
class Actor_Movement;
class Actor_Player;
class Actor_Scooter;
class Conversation;

// The lead player's phone and its queue of calls. A call is queued by the shared phone-call event
// with a conversation template and a delay; the first call in the queue counts its delay down while
// the player is free, then rings (the HUD's prompt and sound) until he answers it with the interact
// button while idle on the ground, and its conversation runs. When that conversation ends the call
// leaves the queue and the next one counts its own delay. While a call is queued, rings or runs, the
// interaction holds back, attacks hold back while it rings, and the pause menu does not open while
// one is queued or ringing.
class Actor_CellPhone : public ActorBehaviour {
public:
    struct PhoneCallQueueElement {
        engine::Ref<engine::Prefab> callPrefab;  // its root carries a Conversation
        float totalDelay = 0;                    // game seconds
        float delayLeft = 0;                     // game seconds, down to -1
        bool buzzed = false;
        bool answered = false;
    };

    static constexpr float kDelayFloor = -1;  // seconds: where a call's delay stops counting

    // ---- Queries ----------------------------------------------------------------------------------
    bool phoneQueued() const { return !_phoneCallQueue.empty(); }
    bool cellPhoneRinging() const { return _cellPhoneRinging; }  // this frame, a call could be answered
    bool inPhoneCall() const { return _inPhoneCall; }            // from the answer to the conversation's end
    const std::deque<PhoneCallQueueElement>& phoneCallQueue() const { return _phoneCallQueue; }

    // ---- Commands ---------------------------------------------------------------------------------
    // Queues a call for the lead player (nothing for another actor). A custom value name, when given,
    // is set to 1 so that a save keeps the call pending.
    void AddPhoneCallToQueue(engine::Prefab* callPrefab, float delay, const std::string& customValueID);

    // ---- Behaviour calls --------------------------------------------------------------------------
    void InitializeBehaviour(Actor* newActor) override;  // siblings, then listens to the phone-call event
    void AssignActorReferences(Actor* newActor) override;
    void UpdateBehaviour() override;  // counts the first call down, rings it, answers it

    // ---- Handlers ---------------------------------------------------------------------------------
    void CellPhoneCallEventReceived(const Corvo::Common::GameEvents::GameEventInfo& payload);
    void ConversationEndReceived(Conversation* conversation);

    bool CanCountDown() const { return GateAllows(kCountDownGate); }
    bool CanAnswer() const;

    static const Gate kCountDownGate;  // what holds a call's delay
    static const Gate kAnswerGate;     // what keeps a ringing call from being answered
    // Doing anything with a heavy object keeps a call from being answered too, but for the cooking
    // minigame, which is played holding one.
    static const Gate kHeavyGate;

private:
    bool IsLeadPlayer() const;
    void BuzzPhoneCall(PhoneCallQueueElement& element);
    void AnswerPhoneCall(PhoneCallQueueElement& element);
    // The call at the front of the queue ended (or could not run): the next one counts its delay.
    void RemoveFirstCall();

    engine::Ref<Actor_Input> _input;
    engine::Ref<Actor_Conversation> _conversation;
    engine::Ref<Actor_Movement> _movement;
    engine::Ref<Actor_Scooter> _scooter;
    engine::Ref<Actor_Player> _player;

    std::deque<PhoneCallQueueElement> _phoneCallQueue;  // first in, first out
    engine::Ref<Conversation> _callConversation;        // of the answered call, while it runs
    bool _cellPhoneRinging = false;
    bool _inPhoneCall = false;
};
