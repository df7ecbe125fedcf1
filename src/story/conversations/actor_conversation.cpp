#include "story/conversations/actor_conversation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "engine/scene/transform.h"
#include "foundation/flow/quitting.h"
#include "player/actor/actor_player.h"
#include "player/input/actor_input.h"
#include "player/movement/actor_movement.h"
#include "player/movement/gravity_freeze.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"
#include "presentation/animation/actor_animation.h"
#include "story/conversations/con_act_speak.h"

engine::ManagerState<Actor_Conversation::State> Actor_Conversation::state;

namespace {
constexpr int kInputBlockFramesAfterStop = 2;
constexpr float kLookAtSmoothing = 0.1f;  // the yaw request's smoothing, hundredths of a second
constexpr const char* kTag = "Conversation";
}  // namespace

Actor_Conversation::Actor_Conversation() = default;
Actor_Conversation::~Actor_Conversation() = default;

// ---- Registry ----------------------------------------------------------------------------------

Actor_Conversation* Actor_Conversation::GetActorByCharacterData(CharacterData* character) {
    if (!character) return nullptr;
    for (auto& [key, list] : state->_allActors) {
        if (key.Get() != character) continue;
        std::erase_if(list, [](const engine::Ref<Actor_Conversation>& a) { return !a; });
        if (list.empty()) return nullptr;
        if (list.size() > 1) {
            const Actor* lead = Actor_Player::leadPlayer();
            const engine::Vector3 from = lead ? lead->transform().position() : engine::Vector3(0, 0, 0);
            std::stable_sort(list.begin(), list.end(), [&](const auto& a, const auto& b) {
                return glm::distance(a->transform().position(), from) <
                       glm::distance(b->transform().position(), from);
            });
        }
        return list.front().Get();
    }
    return nullptr;
}

void Actor_Conversation::Register() {
    CharacterData* character = _characterData.Get();
    if (!character) return;
    for (auto& [key, list] : state->_allActors) {
        if (key.Get() != character) continue;
        if (std::find(list.begin(), list.end(), this) == list.end()) list.emplace_back(this);
        return;
    }
    state->_allActors.push_back(
        {engine::Ref<CharacterData>(character), {engine::Ref<Actor_Conversation>(this)}});
}

void Actor_Conversation::Unregister() {
    auto& all = state->_allActors;
    for (auto& [key, list] : all)
        std::erase_if(list, [this](const auto& a) { return !a || a.Get() == this; });
    std::erase_if(all, [](const auto& entry) { return !entry.first || entry.second.empty(); });
}

void Actor_Conversation::QuitReceived() {
    state->_allActors.clear();
}

// ---- Behaviour calls ---------------------------------------------------------------------------

void Actor_Conversation::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _movement = GetBehaviour<Actor_Movement>();
    _input = GetBehaviour<Actor_Input>();
    _animation = GetBehaviour<Actor_Animation>();
    if (Actor_Movement* movement = _movement.Get())
        movement->alignYawInputEvent().AddListener(this, &Actor_Conversation::AlignInputYawReceived);
    Quitting::quitToMenuEvent().AddListener(this, &Actor_Conversation::QuitReceived);
}

void Actor_Conversation::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    Register();
}

void Actor_Conversation::TerminateBehaviour() {
    RemoveRequests();
    if (Conversation* current = _currentConversation.Get()) {
        current->conversationActionEvent().RemoveListener(this,
                                                          &Actor_Conversation::ConversationActionReceived);
        current->StopConversation();
    }
    Unregister();
}

// ---- Conversations -----------------------------------------------------------------------------

bool Actor_Conversation::conversing() const {
    return _currentConversation.Get() != nullptr || _conversingWithoutConversation;
}

bool Actor_Conversation::gameplayStopped() const {
    if (const Conversation* current = _currentConversation.Get()) return current->stopsGameplay();
    return _gameplayStoppedWithoutConversation;
}

void Actor_Conversation::StartConversation(Conversation* conversation) {
    if (!conversation) return;
    if (Conversation* current = _currentConversation.Get(); current && current != conversation) {
        // A lower type (a grunt given during a cutscene) leaves the older one running.
        if (static_cast<int>(conversation->conversationType()) >=
            static_cast<int>(current->conversationType()))
            current->StopConversation();
        else
            current->conversationActionEvent().RemoveListener(
                this, &Actor_Conversation::ConversationActionReceived);
    }
    _currentConversation = conversation;
    _startConversationEvent.Invoke(conversation);
    conversation->conversationActionEvent().AddListener(this,
                                                        &Actor_Conversation::ConversationActionReceived);
    if (conversation->stopsGameplay()) Freeze();
}

void Actor_Conversation::Freeze() {
    Actor_Movement* movement = _movement.Get();
    if (!movement) return;
    RemoveRequests();
    _movementSource = std::make_unique<MovementSource>(engine::Vector3(0, 0, 0), nullptr,
                                                       MovementPriorityLevel::Conversation,
                                                       MovementSource::MotionType::Override, kTag);
    _gravityFreeze = std::make_unique<GravityFreeze>(kTag);
    _rotationSource = std::make_unique<RotationSource>(movement->currentYawAngle(),
                                                       RotationPriorityLevel::Conversation, kTag, -1);
    movement->movementGroup().AddMovementSource(_movementSource.get());
    movement->gravityFreezeGroup().AddGravityFreeze(_gravityFreeze.get());
    movement->yawRotationGroup().AddRotationSource(_rotationSource.get());
}

void Actor_Conversation::StopConversation() {
    RemoveRequests();
    Conversation* current = _currentConversation.Get();
    if (current) {
        const bool stopped = current->stopsGameplay();
        _stopConversationEvent.Invoke(current);
        current->conversationActionEvent().RemoveListener(this,
                                                          &Actor_Conversation::ConversationActionReceived);
        if (stopped)
            if (Actor_Input* input = _input.Get())
                input->DisableCharacterInputForFrames(kInputBlockFramesAfterStop);
    }
    if (Actor_Animation* animation = _animation.Get()) animation->ResetAnimation();
    _currentConversation = nullptr;
}

void Actor_Conversation::RemoveRequests() {
    _movementSource.reset();
    _gravityFreeze.reset();
    _rotationSource.reset();
}

bool Actor_Conversation::IsSpeaking() const {
    const Conversation* current = _currentConversation.Get();
    const auto* line =
        current ? dynamic_cast<const ConAct_Speak*>(current->currentConversationAction()) : nullptr;
    return line && line->characterData() == _characterData.Get() && line->isSpeaking();
}

void Actor_Conversation::ConversationActionReceived(ConversationAction* node) {
    _conversationActionEvent.Invoke(node);
}

void Actor_Conversation::LookAtPoint(const engine::Transform* point, bool useSmoothing) {
    RotationSource* yaw = _rotationSource.get();
    if (!yaw || !point) return;
    yaw->SetSmoothing(useSmoothing ? kLookAtSmoothing : -1);
    const engine::Vector3 d = point->position() - transform().position();
    yaw->SetRotation(d.x == 0 && d.z == 0 ? 0.0f : glm::degrees(std::atan2(d.x, d.z)));
}

void Actor_Conversation::AlignInputYawReceived(float yaw) {
    if (RotationSource* request = _rotationSource.get()) request->SetRotation(yaw);
}
