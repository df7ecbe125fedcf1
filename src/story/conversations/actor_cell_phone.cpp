/*
 * Works through a first-in, first-out queue of phone calls in which only the front one makes
 * progress. UpdateBehaviour counts its delay down, buzzes it once and answers it on the interact
 * button. Answering creates the conversation from the call's template and listens for its end,
 * which removes the front call so that the next can start counting. The flags stored with the call
 * keep those steps from repeating.
 */
#include "story/conversations/actor_cell_phone.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/transform.h"
#include "foundation/gameevents/custom_values.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/input/action_sets.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/movement/actor_movement.h"
#include "player/traversal/actor_scooter.h"
#include "story/activities/boglings_monster_mash.h"
#include "story/conversations/actor_conversation.h"
#include "story/conversations/conversation.h"
#include "story/conversations/conversation_receiver.h"
#include "story/conversations/hud_cell_phone.h"
#include "ui/hud/hud.h"

using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;

// Conversing is absent here but listed in the answer gate, so a conversation does not by itself
// hold the delay; it keeps the call from being answered. UpdateBehaviour checks this gate first,
// so a call must pass both to be answered.
constinit const Gate Actor_CellPhone::kCountDownGate = [] {
    using enum GateState;
    return Gate({GameplayStopped, InCutscene, Paused, SelectionWheelOpen, GameMenuOpen});
}();

constinit const Gate Actor_CellPhone::kAnswerGate = [] {
    using enum GateState;
    return Gate({Conversing,    InCutscene,    Paused,      GameMenuOpen,  SelectionWheelOpen,
                 Interacting,   Dead,          Staggering,  Grappling,     Downed,
                 Dodging,       Teleporting,   Bridging,    RaisingShield, ShotFireRecently,
                 FlameBoosting, GrabbingCrate, Smashing,    FreeRunning,   Roaring,
                 Sniffing,      Digging,       Overloading, GrindingRail,  SuperSpeeding});
}();

// Kept apart from the answer gate so that CanAnswer can skip it during the cooking game.
constinit const Gate Actor_CellPhone::kHeavyGate = [] { return Gate({GateState::DoingAnythingWithHeavy}); }();

// ---- behaviour calls -------------------------------------------------------------------------------

void Actor_CellPhone::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    // Never removed: the event drops the handler of a destroyed behaviour by itself.
    if (const GlobalReferences* globals = GlobalReferences::instance())
        if (auto* event = globals->cellPhoneCallEvent.Get())
            GameEventManager::AddListener(event, this, &Actor_CellPhone::CellPhoneCallEventReceived);
}

void Actor_CellPhone::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _input = GetBehaviour<Actor_Input>();
    _conversation = GetBehaviour<Actor_Conversation>();
    _movement = GetBehaviour<Actor_Movement>();
    _scooter = GetBehaviour<Actor_Scooter>();
    _player = GetBehaviour<Actor_Player>();
}

void Actor_CellPhone::UpdateBehaviour() {
    ActorBehaviour::UpdateBehaviour();
    // Rebuilt each frame: the early returns below leave it false, so it is true only when the
    // front call can be answered now.
    _cellPhoneRinging = false;
    // The phone call flag is cleared here, once the actor is out of his conversation, and not in
    // ConversationEndReceived.
    if (const Actor_Conversation* conversing = _conversation.Get(); conversing && !conversing->conversing())
        _inPhoneCall = false;
    if (!IsLeadPlayer() || _phoneCallQueue.empty() || !CanCountDown()) return;

    PhoneCallQueueElement& call = _phoneCallQueue.front();
    // The step comes before the test, so a call queued with delay 0 buzzes in the first update
    // that may count. The delay then runs on below zero and stops at the floor.
    call.delayLeft = engine::math::MoveTowards(call.delayLeft, kDelayFloor, engine::Time::deltaTime());
    if (call.delayLeft <= 0 && !call.buzzed) {
        call.buzzed = true;
        BuzzPhoneCall(call);
    }
    // An answered call stays at the front until its conversation ends; without this test it would
    // ring again and could be answered twice.
    if (!call.buzzed || call.answered || !CanAnswer()) return;
    _cellPhoneRinging = true;
    const InputSystem_Character* character = CharacterActions(_input.Get());
    if (character && character->interact.onDown()) {
        // Set before the call below, which may remove this element from the queue. The reference
        // must not be used after AnswerPhoneCall returns.
        call.answered = true;
        AnswerPhoneCall(call);
    }
}

// ---- queueing ----------------------------------------------------------------------------------------

bool Actor_CellPhone::IsLeadPlayer() const {
    const Actor_Player* player = _player.Get();
    return player && player->isLeadPlayer();
}

void Actor_CellPhone::CellPhoneCallEventReceived(const GameEventInfo& payload) {
    // AddPhoneCallToQueue makes the same check for direct callers; here it also spares other
    // actors reading the payload.
    if (!IsLeadPlayer()) return;
    AddPhoneCallToQueue(payload.GetObject<engine::Prefab>(ConversationReceiver::kConversationPrefab),
                        payload.GetFloat("Delay"), payload.GetString("CustomValueID"));
}

void Actor_CellPhone::AddPhoneCallToQueue(engine::Prefab* callPrefab, float delay,
                                          const std::string& customValueID) {
    if (!IsLeadPlayer()) return;
    if (callPrefab == nullptr) {
        engine::Log::Error("Actor_CellPhone on \"{}\": a call without a conversation template is not queued.",
                           gameObject().name());
        return;
    }
    // After the template check, so a refused call does not leave its custom value set.
    if (!customValueID.empty()) CustomValues::SetCustomValue(customValueID, 1);
    PhoneCallQueueElement call;
    call.callPrefab = callPrefab;
    call.totalDelay = delay;
    call.delayLeft = delay;
    _phoneCallQueue.push_back(std::move(call));
}

// ---- ringing and answering -----------------------------------------------------------------------------

bool Actor_CellPhone::CanAnswer() const {
    if (!GateAllows(kAnswerGate)) return false;
    // A bucket carried in the cooking game does not keep the phone from being answered.
    if (!BoglingsMonsterMash::monsterMashActive() && !GateAllows(kHeavyGate)) return false;
    // An actor without a movement behaviour counts as standing on the ground.
    const Actor_Movement* mover = _movement.Get();
    return mover == nullptr || mover->IsGrounded();
}

void Actor_CellPhone::BuzzPhoneCall(PhoneCallQueueElement& /*element*/) {
    // The HUD prompt is optional: when the input, HUD or element is absent, the call still counts
    // as buzzed and can be answered.
    if (_input.Get() == nullptr) return;
    if (const HUD* hud = HUD::GetHUD(actor()))
        if (HUD_CellPhone* ring = hud->GetElement<HUD_CellPhone>()) ring->ShowRinging();
}

void Actor_CellPhone::AnswerPhoneCall(PhoneCallQueueElement& element) {
    // Both failure paths below must clear this again and remove the call from the queue.
    _inPhoneCall = true;
    if (_input.Get())
        if (const HUD* hud = HUD::GetHUD(actor()))
            if (HUD_CellPhone* ring = hud->GetElement<HUD_CellPhone>()) ring->HideRinging();
    if (Actor_Scooter* scooter = _scooter.Get(); scooter && scooter->scooterEnabled())
        scooter->DisableScooter();

    // A template unloaded since the call was queued reads as none.
    const engine::Prefab* prefab = element.callPrefab.Get();
    Conversation* conversation =
        prefab ? ConversationReceiver::InstantiateConversation(*prefab, nullptr) : nullptr;
    if (conversation == nullptr) {
        // A call with nothing to say could never end and would hold every later call back.
        engine::Log::Error("Actor_CellPhone on \"{}\": the call has no conversation to start; it is dropped.",
                           gameObject().name());
        _inPhoneCall = false;
        RemoveFirstCall();
        return;
    }
    conversation->transform().SetLocalScale({1, 1, 1});
    // Stored before the start, because the conversation may end inside StartConversation and
    // ConversationEndReceived compares against this reference. In that case the reference is
    // already cleared and the check below does not remove a second call.
    _callConversation = conversation;
    conversation->conversationEndedEvent().AddListener(this, &Actor_CellPhone::ConversationEndReceived);
    conversation->StartConversation(Actor_Player::leadPlayer());
    // A conversation that refused to run raises no end of its own.
    if (_callConversation.Get() == conversation && !conversation->running()) {
        engine::Log::Error("Actor_CellPhone on \"{}\": the call's conversation did not start; it is dropped.",
                           gameObject().name());
        // Cleared before the destroy, so an end raised late by this conversation no longer matches
        // and cannot remove the following call.
        _callConversation = nullptr;
        _inPhoneCall = false;
        engine::Destroy(&conversation->gameObject());
        RemoveFirstCall();
    }
}

void Actor_CellPhone::ConversationEndReceived(Conversation* conversation) {
    // Ignores the end of a conversation that is not the current call's, and a repeated end from
    // one already dealt with.
    if (conversation != _callConversation.Get()) return;
    _callConversation = nullptr;
    RemoveFirstCall();
}

void Actor_CellPhone::RemoveFirstCall() {
    // Popping an empty deque is undefined behaviour, hence the test.
    if (!_phoneCallQueue.empty()) _phoneCallQueue.pop_front();
}
