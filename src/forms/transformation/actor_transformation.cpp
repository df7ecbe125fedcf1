/*
 * Swaps the player between forms, each an instance of a template parented under this behaviour,
 * whose listed behaviours are handed to the actor. Buttons, aggro, conversations and game events
 * all lead to TransformActor, which makes and checks the new instance, unloads the old form and
 * then loads the new one. Two tables, unlocked and enabled, say which forms may be chosen and are
 * shared by all instances of the behaviour, while the favourite slots belong to one instance and
 * follow the unlocked table. References must be assigned before InitializeBehaviour, which seeds
 * the tables and loads the first form.
 */
#include "forms/transformation/actor_transformation.h"

#include <algorithm>
#include <array>

#include "devtools/actor_debug.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "foundation/flow/quitting.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "player/actor/actor_player.h"
#include "player/input/action_sets.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/movement/actor_movement.h"
#include "progression/application_config_data.h"
#include "story/conversations/actor_conversation.h"
#include "story/conversations/conversation.h"

// Being static, the tables are common to both players: a form locked through one player's
// behaviour is locked for the other as well.
engine::ManagerState<Actor_Transformation::State> Actor_Transformation::state;

namespace {

// Down is part of the list, so the human form in that slot counts as favorited and is cleared like
// the rest when locked.
constexpr std::array kSlotsInSwapOrder = {
    Actor_Transformation::FavoriteDirection::Left, Actor_Transformation::FavoriteDirection::Right,
    Actor_Transformation::FavoriteDirection::Up, Actor_Transformation::FavoriteDirection::Down};

}  // namespace

// ---- Shared tables --------------------------------------------------------------------------------

void Actor_Transformation::SetIn(AlienTable& table, AlienData* alienData, bool value) {
    if (!alienData) return;
    // A form has one entry at most: an existing entry is updated in place and a new one is
    // appended only when the search finds none.
    for (auto& [form, flag] : table)
        if (form.Get() == alienData) {
            flag = value;
            return;
        }
    table.emplace_back(alienData, value);
}

// A form missing from the table reads as false, the same as one set to false. InitializeBehaviour
// has to tell the two apart and therefore searches the table itself.
bool Actor_Transformation::ReadIn(const AlienTable& table, const AlienData* alienData) {
    if (!alienData) return false;
    for (const auto& [form, flag] : table)
        if (form.Get() == alienData) return flag;
    return false;
}

bool Actor_Transformation::IsUnlocked(const AlienData* alienData) {
    return ReadIn(state->_aliensUnlocked, alienData);
}

bool Actor_Transformation::IsEnabled(const AlienData* alienData) {
    return ReadIn(state->_aliensEnabled, alienData);
}

// Writes the forms listed on this behaviour, adding those the table lacks. An entry for a form
// outside that list keeps its value.
void Actor_Transformation::SetAll(AlienTable& table, bool value) {
    for (const engine::Ref<AlienData>& form : _aliens) SetIn(table, form.Get(), value);
}

bool Actor_Transformation::Lists(const Transformation& form, const ActorBehaviour* behaviour) {
    const auto& list = form.behaviours();
    return std::any_of(list.begin(), list.end(),
                       [behaviour](const auto& entry) { return entry.Get() == behaviour; });
}

// ---- Queries ----------------------------------------------------------------------------------------

AlienData* Actor_Transformation::currentAlien() const {
    const Transformation* current = _currentTransformation.Get();
    return current ? current->alienData() : nullptr;
}

// The null test keeps a player with no form from passing as human when the human record is unset
// too.
bool Actor_Transformation::isJory() const {
    return currentAlien() != nullptr && currentAlien() == _joryAlien.Get();
}

// Returns the slot itself so that callers can write to it. Any value other than Left, Right or Up
// lands on the down slot.
engine::Ref<AlienData>& Actor_Transformation::Slot(FavoriteDirection direction) {
    switch (direction) {
        case FavoriteDirection::Left:
            return _leftFavorite;
        case FavoriteDirection::Right:
            return _rightFavorite;
        case FavoriteDirection::Up:
            return _upFavorite;
        case FavoriteDirection::Down:
            break;
    }
    return _downFavorite;
}

AlienData* Actor_Transformation::Favorite(FavoriteDirection direction) const {
    switch (direction) {
        case FavoriteDirection::Left:
            return _leftFavorite.Get();
        case FavoriteDirection::Right:
            return _rightFavorite.Get();
        case FavoriteDirection::Up:
            return _upFavorite.Get();
        case FavoriteDirection::Down:
            break;
    }
    return _downFavorite.Get();
}

// Players other than the lead get the Dax template, as does everyone when the configuration forces
// it; an actor without a player behaviour counts as the lead here. The result may be null, which
// TransformActor refuses with an error.
engine::Prefab* Actor_Transformation::TemplateFor(const AlienData* alienData) const {
    if (!alienData) return nullptr;
    const Actor_Player* player = _player.Get();
    const ApplicationConfigData* config = ApplicationConfigData::instance();
    const bool dax = (player && !player->isLeadPlayer()) || (config && config->forceDax);
    return dax ? alienData->transformationPrefabDax.Get() : alienData->transformationPrefab.Get();
}

// True when the form being taken away is the one worn. The human form is exempt, since it is what
// the player would fall back to.
bool Actor_Transformation::ShouldBecomeJory(const AlienData* alienData) const {
    return alienData && currentAlien() == alienData && alienData != _joryAlien.Get();
}

// ---- The switch -------------------------------------------------------------------------------------

void Actor_Transformation::TransformActor(const engine::Prefab* transformationPrefab, bool playParticles) {
    Actor* owner = actor();
    if (!owner) return;
    // The flag guards against re-entry: adding behaviours and invoking the form event below run
    // other code, which may ask for a switch before this one has finished.
    if (_transforming) {
        engine::Log::Error(
            "Actor_Transformation on \"{}\": a form switch was asked for while one is under way; it is "
            "ignored and the player keeps the form being loaded.",
            gameObject().name());
        return;
    }
    // A switch to nothing would leave the player without a form: he keeps the one he has.
    if (!transformationPrefab) {
        engine::Log::Error(
            "Actor_Transformation on \"{}\": the form has no template for this hero; the player keeps his "
            "current form. Give the form record both heroes' templates.",
            gameObject().name());
        return;
    }

    // The new instance is made and checked while the old form is still loaded, so a bad template
    // costs the player nothing. From here each way out must clear the flag, or later switches
    // would all be refused.
    _transforming = true;
    Actor_Movement* movement = _movement.Get();
    // The heading is taken before the swap, because the behaviours that steer the actor may change
    // with the form. It is given back at the end.
    const float yaw = movement ? movement->targetYawAngle() : 0.0f;
    engine::GameObject* instance = engine::Instantiate(*transformationPrefab, transform().position(),
                                                       transform().rotation(), &transform());
    Transformation* newTransformation = instance ? instance->GetComponent<Transformation>() : nullptr;
    if (!newTransformation || !newTransformation->alienData()) {
        engine::Log::Error(
            "Actor_Transformation on \"{}\": the template \"{}\" has no Transformation naming its form at "
            "its root; the player keeps his current form.",
            gameObject().name(), transformationPrefab->name());
        if (instance) engine::Destroy(instance);
        _transforming = false;
        return;
    }

    _lastUseParticles = playParticles;
    // Restarts the wait that UpdateBehaviour applies before the favourite buttons work again.
    _timeSinceTransformation = 0;
    UnloadTransformation(newTransformation);
    LoadTransformation(newTransformation);
    if (playParticles && _transformParticles) {
        // The burst has no parent, so it stays where the switch took place while the player moves
        // on.
        engine::GameObject* burst = engine::Instantiate(
            *_transformParticles, owner->transform().position() + engine::Vector3(0, kParticlesHeight, 0),
            owner->transform().rotation());
        if (burst) engine::Destroy(burst, kParticlesLifetime);
    }
    SelectionWheelClosed();
    // The movement behaviour is read afresh, since unloading and loading both make the owner
    // reassign references and the earlier pointer may be out of date.
    if (Actor_Movement* mover = _movement.Get()) mover->AlignInputYaw(yaw);
    _transforming = false;
}

// Takes the current form off the actor; before the first form there is nothing to do. Suppose the
// form lists one behaviour inside its template and two on the actor, the second of which the next
// form lists too. The first is removed and its object destroyed, the second is removed but its
// object stays, and the third is not touched.
void Actor_Transformation::UnloadTransformation(const Transformation* next) {
    Transformation* current = _currentTransformation.Get();
    if (!current) return;
    Actor* owner = actor();
    const engine::Transform& root = current->transform();
    std::vector<ActorBehaviour*> leaving;
    std::vector<ActorBehaviour*> outside;  // listed by the form but living elsewhere (on the actor)
    for (const engine::Ref<ActorBehaviour>& entry : current->behaviours()) {
        ActorBehaviour* behaviour = entry.Get();
        if (!behaviour) continue;
        const bool inside = behaviour->transform().IsChildOf(root);
        // A behaviour of the actor that the next form lists too stays as it is: taking it out and
        // back would end and restart its work (its requests, its volumes) for nothing.
        if (!inside && next && Lists(*next, behaviour)) continue;
        leaving.push_back(behaviour);
        if (!inside) outside.push_back(behaviour);
    }
    // Removal comes before destruction, so the actor lets go of the behaviours while their objects
    // still exist.
    if (owner) owner->RemoveBehaviours(leaving);
    // Only the form's own objects go; a listed behaviour from outside the template is never a reason
    // to destroy the object it lives on.
    for (ActorBehaviour* behaviour : leaving)
        if (std::find(outside.begin(), outside.end(), behaviour) == outside.end())
            engine::Destroy(&behaviour->gameObject());
    engine::Destroy(&current->gameObject());
    // Cleared before references are reassigned, so that anything asking for the current form in
    // between finds none instead of the one being destroyed.
    _currentTransformation = nullptr;
    if (owner) owner->AssignActorReferences();
}

// Makes the checked instance current and adds its behaviours. The current form is set first so
// that added behaviours and event listeners already see the new one through currentAlien.
// Listeners run before references are reassigned.
void Actor_Transformation::LoadTransformation(Transformation* newTransformation) {
    Actor* owner = actor();
    _currentTransformation = newTransformation;
    std::vector<ActorBehaviour*> arriving;
    for (const engine::Ref<ActorBehaviour>& entry : newTransformation->behaviours())
        if (ActorBehaviour* behaviour = entry.Get()) arriving.push_back(behaviour);
    // The list goes over whole, so it can include a behaviour of the actor that
    // UnloadTransformation left in place because both forms list it.
    if (owner) owner->AddBehaviours(arriving);
    _transformationEvent.Invoke(newTransformation);
    if (owner) owner->AssignActorReferences();
    AlienData* form = newTransformation->alienData();
    // The human form is not recorded, so that CheckAutoTransform can return the player to the last
    // other form he wore.
    if (form && form != _joryAlien.Get()) _mostRecentAlien = form;
}

// Neither the gate nor the tables are asked, so a lock, a disabling or a conversation can bring
// the human form back in states where the player could not choose it.
void Actor_Transformation::TransformToJory() {
    if (isJory()) return;
    TransformActor(TemplateFor(_joryAlien.Get()), false);
}

// Holding a heavy object refuses, not the moments of its lift and throw routines around the hold.
constinit const Gate Actor_Transformation::kTransformGate = [] {
    using enum GateState;
    // With constinit the lambda must be evaluated at compile time, so the gate is ready before any
    // dynamic initialisation; whatever is used here has to stay constexpr.
    return Gate({Dead, GameplayStopped, Interacting, HoldingHeavy, FreeRunning, GrindingRail});
}();

bool Actor_Transformation::CanTransform(const AlienData* alienData) const {
    if (!GateAllows(kTransformGate)) return false;
    // Without a form the question is just whether the actor's state permits a switch, as when the
    // wheel is opened. With one, it must be both enabled and unlocked. TransformActor does not
    // repeat this test, so callers that need it make it first.
    return !alienData || (IsEnabled(alienData) && IsUnlocked(alienData));
}

// ---- Unlocking, enabling and the slots ------------------------------------------------------------

void Actor_Transformation::UnlockAlien(AlienData* alienData) {
    SetIn(state->_aliensUnlocked, alienData, true);
    // Slots holding locked forms are emptied first, which leaves them free for the automatic
    // assignment that follows.
    CheckFavoritedLockStates();
    CheckAutoAssignFavorites();
}

// The emptied slot stays empty here, whereas LockAlienReceived goes on to refill it.
void Actor_Transformation::LockAlien(AlienData* alienData) {
    SetIn(state->_aliensUnlocked, alienData, false);
    if (alienData && currentAlien() == alienData) TransformToJory();
    CheckFavoritedLockStates();
}

void Actor_Transformation::UnlockAllAliens() {
    // Unlocking one form at a time fills the free slots in list order. The loop walks a copy, so a
    // change to _aliens on the way cannot invalidate it.
    for (const engine::Ref<AlienData>& form : std::vector<engine::Ref<AlienData>>(_aliens))
        UnlockAlien(form.Get());
}

void Actor_Transformation::EnableAllAliens() {
    SetAll(state->_aliensEnabled, true);
}

// Puts a form in the left, right or up slot; the human form and the down slot are refused, as
// those two belong together. A form already in another slot trades places: with F1 on Left and F2
// on Up, assigning F2 to Left leaves F2 on Left and F1 on Up.
void Actor_Transformation::AssignFavorite(AlienData* alienData, FavoriteDirection direction) {
    if (alienData && alienData == _joryAlien.Get()) return;
    if (direction != FavoriteDirection::Up && direction != FavoriteDirection::Right &&
        direction != FavoriteDirection::Left)
        return;
    engine::Ref<AlienData>& target = Slot(direction);
    // Assigning none empties this slot only: matching it against the empty slots would copy the
    // slot's old form into every one of them.
    if (alienData) {
        for (FavoriteDirection other : kSlotsInSwapOrder) {
            if (other == direction) continue;
            engine::Ref<AlienData>& slot = Slot(other);
            // The target is a reference to the slot and still holds its old form here, which is
            // why it is overwritten after the loop and not before.
            if (slot.Get() == alienData) slot = target;
        }
    }
    target = alienData;
}

// Looks among unlocked forms only. The ID pass runs over the whole table before display names are
// tried, so an ID match wins even when an earlier entry has that text as its name.
AlienData* Actor_Transformation::GetAlienDataByName(std::string_view name) const {
    if (name.empty()) return nullptr;
    for (const auto& [form, unlocked] : state->_aliensUnlocked)
        if (unlocked && form && form->alienID() == name) return form.Get();
    for (const auto& [form, unlocked] : state->_aliensUnlocked)
        if (unlocked && form && Corvo::Lingva::LingvaData::ToText(form->alienName.Get()) == name)
            return form.Get();
    return nullptr;
}

// Given null, this answers whether some slot is empty, so callers rule out null first.
bool Actor_Transformation::IsFavorited(const AlienData* alienData) const {
    for (FavoriteDirection direction : kSlotsInSwapOrder)
        if (Favorite(direction) == alienData) return true;
    return false;
}

// Looks at unlocking alone: a form that is merely disabled keeps its slot, and CanTransform
// refuses it when the button is pressed.
void Actor_Transformation::CheckFavoritedLockStates() {
    for (FavoriteDirection direction : kSlotsInSwapOrder) {
        engine::Ref<AlienData>& slot = Slot(direction);
        if (slot && !IsUnlocked(slot.Get())) slot = nullptr;
    }
}

void Actor_Transformation::CheckAutoAssignFavorites() {
    if (IsUnlocked(_joryAlien.Get())) _downFavorite = _joryAlien;
    for (const engine::Ref<AlienData>& entry : _aliens) {
        AlienData* form = entry.Get();
        if (!form || form == _joryAlien.Get() || !IsUnlocked(form) || IsFavorited(form)) continue;
        // Takes the first empty slot and stops, so a form fills one slot at most. With all three
        // empty and F1 to F4 unlocked in list order, F1 goes to Left, F2 to Up and F3 to Right,
        // and F4 gets none. Occupied slots are not replaced.
        for (FavoriteDirection direction :
             {FavoriteDirection::Left, FavoriteDirection::Up, FavoriteDirection::Right}) {
            engine::Ref<AlienData>& slot = Slot(direction);
            if (!slot) {
                slot = form;
                break;
            }
        }
    }
}

void Actor_Transformation::SelectionWheelClosed() {
    // Listeners hear of the closing only if the wheel was open, so an ordinary switch sends no
    // signal.
    if (!_selectionWheelOpen) return;
    _selectionWheelOpen = false;
    _selectionWheelEvent.Invoke(false);
}

// ---- Lifecycle ----------------------------------------------------------------------------------------

void Actor_Transformation::SetAliens(AlienData* joryAlien, std::vector<engine::Ref<AlienData>> aliens) {
    // InitializeBehaviour reads both to seed the tables and choose the first form, so they have to
    // be set before it runs.
    _joryAlien = joryAlien;
    _aliens = std::move(aliens);
}

// Listeners are registered once, in InitializeBehaviour, from the events held then; one set
// afterwards is not subscribed to.
void Actor_Transformation::SetEvents(const Events& events) {
    _enableEvent = events.enableEvent;
    _disableEvent = events.disableEvent;
    _enableAllEvent = events.enableAllEvent;
    _disableAllEvent = events.disableAllEvent;
    _unlockEvent = events.unlockEvent;
    _lockEvent = events.lockEvent;
    _unlockAllEvent = events.unlockAllEvent;
    _lockAllEvent = events.lockAllEvent;
    _transformEvent = events.transformEvent;
}

void Actor_Transformation::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    const Actor_Player* player = _player.Get();
    // The lead player alone seeds the shared tables. Forms with no entry start unlocked and
    // enabled, while an entry already present is kept even if false, so a form locked earlier
    // stays locked when a new player behaviour starts.
    if (player && player->isLeadPlayer())
        for (const engine::Ref<AlienData>& form : _aliens) {
            if (!form) continue;
            const auto held = [&form](const AlienTable& table) {
                return std::any_of(table.begin(), table.end(),
                                   [&form](const auto& e) { return e.first == form; });
            };
            if (!held(state->_aliensUnlocked)) SetIn(state->_aliensUnlocked, form.Get(), true);
            if (!held(state->_aliensEnabled)) SetIn(state->_aliensEnabled, form.Get(), true);
        }

    using Corvo::Common::GameEvents::GameEventManager;
    // Pairs each event with its handler; events left unset are skipped in the loop below.
    const std::pair<Corvo::Common::GameEvents::GameEventData*,
                    void (Actor_Transformation::*)(const GameEventInfo&)>
        handlers[] = {
            {_enableEvent.Get(), &Actor_Transformation::EnableAlienReceived},
            {_disableEvent.Get(), &Actor_Transformation::DisableAlienReceived},
            {_enableAllEvent.Get(), &Actor_Transformation::EnableAllAliensReceived},
            {_disableAllEvent.Get(), &Actor_Transformation::DisableAllAliensReceived},
            {_unlockEvent.Get(), &Actor_Transformation::UnlockAlienReceived},
            {_lockEvent.Get(), &Actor_Transformation::LockAlienReceived},
            {_unlockAllEvent.Get(), &Actor_Transformation::UnlockAllAliensReceived},
            {_lockAllEvent.Get(), &Actor_Transformation::LockAllAliensReceived},
            {_transformEvent.Get(), &Actor_Transformation::TransformAlienReceived},
        };
    for (const auto& [event, handler] : handlers)
        if (event) GameEventManager::AddListener(event, this, handler);

    // The human form stands for no recent form: CheckAutoTransform then picks one from the list.
    _mostRecentAlien = _joryAlien;
    if (player) {
        // A transformation with no forms at all only carries the wheel's flag; a list without its
        // human form is an authoring mistake.
        if (!_joryAlien && !_aliens.empty())
            engine::Log::Error(
                "Actor_Transformation on \"{}\" has no human form; the player has no form. Author the human "
                "form's record on the behaviour.",
                gameObject().name());
        else if (_joryAlien)
            TransformActor(TemplateFor(_joryAlien.Get()), false);
    }
    _downFavorite = _joryAlien;
}

void Actor_Transformation::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    // A form switch brings and removes behaviours and makes the owner assign references again, so
    // these lookups must be repeated instead of keeping the first results.
    _input = GetBehaviour<Actor_Input>();
    _conversation = GetBehaviour<Actor_Conversation>();
    _player = GetBehaviour<Actor_Player>();
    _movement = GetBehaviour<Actor_Movement>();
    _debug = GetBehaviour<Actor_Debug>();
    if (Actor_Conversation* conversation = _conversation.Get()) {
        conversation->startConversationEvent().AddListener(this, &Actor_Transformation::ConversationStarted);
        conversation->stopConversationEvent().AddListener(this, &Actor_Transformation::ConversationStopped);
    }
    Quitting::quitToMenuEvent().AddListener(this, &Actor_Transformation::QuitReceived);
}

void Actor_Transformation::UpdateBehaviour() {
    // The time stops growing at the cap, which must stay above kQuickSwitchGap, or the favourite
    // buttons would never be accepted.
    _timeSinceTransformation =
        std::min(_timeSinceTransformation + engine::Time::deltaTime(), kTimeSinceTransformationCap);
    // While the wheel is open neither the automatic switch nor the favourite buttons act, so the
    // form cannot change by those ways during the choice.
    if (!_selectionWheelOpen) {
        CheckAutoTransform();
        if (_timeSinceTransformation > kQuickSwitchGap) CheckQuickSwitch();
    }
    Actor_Input* input = _input.Get();
    const InputSystem_Character* character = CharacterActions(input);
    // One button opens and closes the wheel, and the gate applies to both. The input object is
    // used without a check of its own, which relies on CharacterActions returning null when there
    // is none.
    if (character && character->openAlienSelectionWheel.onDown() && CanTransform()) {
        // Character and menu input are both held back for a few frames, so the press that toggles
        // the wheel does not also act in either.
        input->DisableCharacterInputForFrames(kWheelInputBlockFrames);
        input->DisableMenuInputForFrames(kWheelInputBlockFrames);
        _selectionWheelOpen = !_selectionWheelOpen;
        _selectionWheelEvent.Invoke(_selectionWheelOpen);
    }
    UpdateDebug();
}

void Actor_Transformation::CheckQuickSwitch() {
    const InputSystem_Character* character = CharacterActions(_input.Get());
    if (!character) return;
    const std::pair<const Corvo::Common::Input::InputButton*, FavoriteDirection> buttons[] = {
        {&character->favoriteLeft, FavoriteDirection::Left},
        {&character->favoriteRight, FavoriteDirection::Right},
        {&character->favoriteUp, FavoriteDirection::Up},
        {&character->favoriteDown, FavoriteDirection::Down},
    };
    // The first button found pressed settles the frame, even if its form is refused: with Left and
    // Right down together and nothing on Left, Right is not tried. Choosing the form already worn
    // does nothing.
    for (const auto& [button, direction] : buttons) {
        if (!button->onDown()) continue;
        AlienData* form = Favorite(direction);
        if (form && CanTransform(form) && form != currentAlien()) TransformActor(TemplateFor(form), true);
        return;
    }
}

// Moves a human-form player into another form once he has aggro. During a conversation this
// happens only if it is a tutorial; an active conversation with no current record blocks it too.
void Actor_Transformation::CheckAutoTransform() {
    const Actor_Player* player = _player.Get();
    if (!player || !player->HasAggro() || !isJory()) return;
    if (const Actor_Conversation* conversation = _conversation.Get();
        conversation && conversation->conversing()) {
        const Conversation* current = conversation->currentConversation();
        if (!current || current->conversationType() != Conversation::ConversationType::Tutorial) return;
    }
    const auto choosable = [](const AlienData* form) { return IsEnabled(form) && IsUnlocked(form); };
    AlienData* recent = _mostRecentAlien.Get();
    // The recent form is replaced only when it is unset, human, locked or disabled. If the list
    // has nothing choosable it keeps its old value, which is why the same test is made again
    // before switching.
    if (!recent || recent == _joryAlien.Get() || !choosable(recent)) {
        // Every match overwrites the last: the last choosable form in list order wins.
        for (const engine::Ref<AlienData>& form : _aliens)
            if (form && form.Get() != _joryAlien.Get() && choosable(form.Get())) _mostRecentAlien = form;
    }
    recent = _mostRecentAlien.Get();
    if (recent && recent != _joryAlien.Get() && choosable(recent)) TransformActor(TemplateFor(recent), true);
}

void Actor_Transformation::UpdateDebug() {
    Actor* owner = actor();
    Actor_Debug* debug = _debug.Get();
    if (!owner || !owner->debug() || !debug) return;
    // Made at each switch, so a debugging actor's frame costs no allocation.
    if (_debugLine.empty() || _debugLineFor.Get() != _currentTransformation.Get()) {
        // The test for an empty line gets the text built before the first form is loaded, when
        // both references are null and compare equal.
        const AlienData* form = currentAlien();
        _debugLine =
            "\nCurrent Alien: " + Corvo::Lingva::LingvaData::ToText(form ? form->alienName.Get() : nullptr);
        _debugLineFor = _currentTransformation;
    }
    debug->DisplayText(_debugLine);
}

void Actor_Transformation::TerminateBehaviour() {
    ActorBehaviour::TerminateBehaviour();
    // Sent whether or not the wheel is open, so listeners are told of the closed state when the
    // behaviour ends.
    _selectionWheelEvent.Invoke(false);
}

// ---- Game events and signals ----------------------------------------------------------------------

namespace {

AlienData* AlienOf(const Corvo::Common::GameEvents::GameEventInfo& info) {
    return info.GetObject<AlienData>("Alien");
}

}  // namespace

void Actor_Transformation::EnableAlienReceived(const GameEventInfo& info) {
    // An event without a form needs no test here, as SetIn ignores null.
    SetIn(state->_aliensEnabled, AlienOf(info), true);
}

void Actor_Transformation::DisableAlienReceived(const GameEventInfo& info) {
    AlienData* form = AlienOf(info);
    if (!form) return;
    SetIn(state->_aliensEnabled, form, false);
    if (ShouldBecomeJory(form)) TransformToJory();
}

void Actor_Transformation::EnableAllAliensReceived(const GameEventInfo&) {
    SetAll(state->_aliensEnabled, true);
}

void Actor_Transformation::DisableAllAliensReceived(const GameEventInfo&) {
    // The human form is disabled too if it is listed, but TransformToJory does not consult the
    // tables, so the player can still fall back to it.
    SetAll(state->_aliensEnabled, false);
    TransformToJory();
}

void Actor_Transformation::UnlockAlienReceived(const GameEventInfo& info) {
    AlienData* form = AlienOf(info);
    if (!form) return;
    SetIn(state->_aliensUnlocked, form, true);
    CheckFavoritedLockStates();
    CheckAutoAssignFavorites();
}

void Actor_Transformation::LockAlienReceived(const GameEventInfo& info) {
    AlienData* form = AlienOf(info);
    if (!form) return;
    // The table is changed first because the slot checks read it. The slot then emptied may go to
    // another form: if F1 held Left and F4 was unlocked without a slot, locking F1 moves F4 to
    // Left.
    SetIn(state->_aliensUnlocked, form, false);
    if (ShouldBecomeJory(form)) TransformToJory();
    CheckFavoritedLockStates();
    CheckAutoAssignFavorites();
}

void Actor_Transformation::UnlockAllAliensReceived(const GameEventInfo&) {
    SetAll(state->_aliensUnlocked, true);
    CheckFavoritedLockStates();
    CheckAutoAssignFavorites();
}

void Actor_Transformation::LockAllAliensReceived(const GameEventInfo&) {
    SetAll(state->_aliensUnlocked, false);
    TransformToJory();
    CheckFavoritedLockStates();
    CheckAutoAssignFavorites();
}

// Switches without asking CanTransform, so an event can put the player in a form that is locked or
// disabled, or in a state where the buttons would be refused.
void Actor_Transformation::TransformAlienReceived(const GameEventInfo& info) {
    AlienData* form = AlienOf(info);
    if (!form) return;
    TransformActor(TemplateFor(form), true);
}

void Actor_Transformation::ConversationStarted(Conversation* conversation) {
    if (!conversation || !conversation->forceTransformToJory()) return;
    // Must be noted before the switch, which replaces the current form. A player already human is
    // noted as such, and ConversationStopped then finds nothing to change back.
    _preConversationAlien = currentAlien();
    TransformToJory();
}

void Actor_Transformation::ConversationStopped(Conversation* conversation) {
    if (!conversation || !conversation->forceTransformToJory() || !conversation->transformBackAfter()) return;
    AlienData* before = _preConversationAlien.Get();
    if (!before || before == currentAlien()) return;
    TransformActor(TemplateFor(before), false);
}

void Actor_Transformation::QuitReceived() {
    // With both tables empty, the next lead player's InitializeBehaviour finds no entries and
    // seeds its listed forms as unlocked and enabled again.
    state->_aliensUnlocked.clear();
    state->_aliensEnabled.clear();
}
