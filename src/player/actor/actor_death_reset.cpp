/*
 * Carries a player from death back to life. A death event puts him down two frames later unless
 * all players are dead; the per-frame update then gets him up when no enemies are left, or lets
 * him press his way to a partner once he has lain alone long enough. The same update records where
 * he last stood on safe ground in calm. When the event for all players arrives, a routine fades to
 * black, teleports him to that position, revives him and fades back. The listeners added in
 * AssignActorReferences come off again in TerminateBehaviour.
 */
#include "player/actor/actor_death_reset.h"

#include <cmath>
#include <string>

#include "combat/damage/actor_health_and_death.h"
#include "combat/damage/death.h"
#include "combat/enemies/actor_enemy.h"
#include "engine/runtime/time.h"
#include "engine/scene/transform.h"
#include "foundation/localisation/lingva_data.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/actor/actor_safe_ground_detection.h"
#include "player/actor/actor_teleport.h"
#include "player/input/action_sets.h"
#include "player/input/actor_input.h"
#include "player/input/input_device_data.h"
#include "player/input/input_system_character.h"
#include "player/multiplayer/multiplayer.h"
#include "ui/hud/hud.h"
#include "ui/hud/hud_extra_controls.h"

namespace {

// Added to both teleport targets, so he arrives one unit above the point he is sent to.
constexpr engine::Vector3 kUp{0, 1, 0};

// The yaw that faces from `from` towards `to` along the ground, in degrees; 180 when they meet.
float YawFacingBack(const engine::Vector3& to, const engine::Vector3& from) {
    engine::Vector3 offset(from.x - to.x, 0, from.z - to.z);
    const float length = glm::length(offset);
    // A zero offset cannot be normalised: dividing by its length would pass NaN on into the
    // teleport's yaw.
    offset = length > 1e-5f ? offset / length : engine::Vector3(0, 0, 0);
    return engine::math::YawOf(offset) + 180;
}

// Takes a pointer to member, so the trigger is read only after the instance is known to exist;
// without one, no fade fires.
void FireFade(GlobalReferences::Trigger GlobalReferences::*trigger) {
    if (const GlobalReferences* globals = GlobalReferences::instance()) (globals->*trigger).Trigger(true);
}

}  // namespace

// ---- Commands ------------------------------------------------------------------------------------

void Actor_DeathReset::GetUp() {
    // Cleared here rather than left to the revive event, so he counts as up even when there is no
    // health to revive.
    _downed = false;
    Revive(kGetUpHealth);
}

void Actor_DeathReset::Revive(float fraction) {
    if (Actor_HealthAndDeath* health = _healthAndDeath.Get()) health->Revive(fraction);
}

void Actor_DeathReset::SetRetryLingva(Corvo::Lingva::LingvaData* text) {
    _retryLingva = text;
}

// ---- Behaviour calls -----------------------------------------------------------------------------

void Actor_DeathReset::AssignActorReferences(Actor* newActor) {
    // The base goes first because GetBehaviour searches through actor(), which is empty until the
    // base has stored it.
    ActorBehaviour::AssignActorReferences(newActor);
    _player = GetBehaviour<Actor_Player>();
    _teleport = GetBehaviour<Actor_Teleport>();
    _safeGroundDetection = GetBehaviour<Actor_SafeGroundDetection>();
    _input = GetBehaviour<Actor_Input>();
    // A form switch may bring a different health: the old one is no longer listened to.
    Actor_HealthAndDeath* health = GetBehaviour<Actor_HealthAndDeath>();
    // Also true when the new set holds no health at all: the previous one then differs from null
    // and loses its listeners.
    if (Actor_HealthAndDeath* previous = _healthAndDeath.Get(); previous && previous != health) {
        previous->dieEvent().RemoveListener(this, &Actor_DeathReset::DieReceived);
        previous->reviveEvent().RemoveListener(this, &Actor_DeathReset::ReviveReceived);
    }
    _healthAndDeath = health;
    if (health) {
        health->dieEvent().AddListener(this, &Actor_DeathReset::DieReceived);
        health->reviveEvent().AddListener(this, &Actor_DeathReset::ReviveReceived);
    }
    Death::allPlayersResetEvent().AddListener(this, &Actor_DeathReset::AllPlayersResetReceived);
}

void Actor_DeathReset::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    // Gives a reset somewhere to go before any safe ground has been recorded; without a start
    // position the field keeps the value it had.
    const GlobalReferences* globals = GlobalReferences::instance();
    if (const PositionData* start = globals ? globals->gameStartPosition.Get() : nullptr)
        _lastSafePosition = start->position;
}

void Actor_DeathReset::TerminateBehaviour() {
    ActorBehaviour::TerminateBehaviour();
    if (Actor_HealthAndDeath* health = _healthAndDeath.Get()) {
        health->dieEvent().RemoveListener(this, &Actor_DeathReset::DieReceived);
        health->reviveEvent().RemoveListener(this, &Actor_DeathReset::ReviveReceived);
    }
    // This event is reached through Death, not through his health, so it needs its own removal
    // whether or not a health is left.
    Death::allPlayersResetEvent().RemoveListener(this, &Actor_DeathReset::AllPlayersResetReceived);
    StopResetPlayers();
}

void Actor_DeathReset::OnDisable() {
    StopResetPlayers();
}

void Actor_DeathReset::UpdateBehaviour() {
    ActorBehaviour::UpdateBehaviour();
    const float dt = engine::Time::deltaTime();
    UpdateHud();
    // Counts seconds up to a cap and drops to 0 on any frame he is not down: at 0.5 with a dt of
    // 0.02 it becomes 0.52. The cap must lie above kPersonalResetDelay, or the personal reset
    // could never unlock.
    _timeSinceDowned = _downed ? engine::math::MoveTowards(_timeSinceDowned, kMaxTimeSinceDowned, dt) : 0;
    UpdateSafePosition(dt);
    UpdateAlly();

    const bool versus = Multiplayer::canAttackEachOther();
    if (engine::GameObject* interactable = _reviveInteractable.Get())
        interactable->SetActive(_downed && _allyIsClose && !versus);

    UpdatePersonalReset();

    // Comes after the personal reset, which may have cleared _downed this frame; he is then not
    // revived a second time.
    if (_downed && !Actor_Enemy::enemiesArePresent() && !versus) GetUp();
}

void Actor_DeathReset::UpdateHud() {
    if (_hud) return;
    HUD* hud = HUD::GetHUD(actor());
    if (!hud) return;
    _hud = hud;
    _extraControls = hud->GetElement<HUD_ExtraControls>();
}

void Actor_DeathReset::UpdateSafePosition(float dt) {
    const Actor_Player* player = _player.Get();
    const Actor_HealthAndDeath* health = _healthAndDeath.Get();
    if (player && health) {
        const bool safe = !health->dead() && !_downed && !player->HasAggro();
        // One unsafe frame restarts the count, so calm has to be unbroken. kMaxTimeSinceUnsafe
        // must be at least kSafeAfter, or the test below could never pass.
        _timeSinceUnsafe = safe ? engine::math::MoveTowards(_timeSinceUnsafe, kMaxTimeSinceUnsafe, dt) : 0;
    }
    const Actor_SafeGroundDetection* detection = _safeGroundDetection.Get();
    if (detection && detection->onSafeGround() && _timeSinceUnsafe >= kSafeAfter)
        _lastSafePosition = actor()->transform().position();
}

void Actor_DeathReset::UpdateAlly() {
    _allyIsClose = false;
    _ally = nullptr;
    const Actor* self = actor();
    const engine::Vector3 position = self->transform().position();
    for (const engine::Ref<Actor>& entry : Actor_Player::players()) {
        Actor* other = entry.Get();
        if (!other || other == self) continue;
        // Set before the distance test, so with nobody close _ally still names the last other
        // player in the list, not the nearest. The personal reset relies on this: it needs a
        // partner exactly when none is close.
        _ally = other;
        if (glm::distance(other->transform().position(), position) < kAllyCloseDistance) {
            _allyIsClose = true;
            break;
        }
    }
}

void Actor_DeathReset::UpdatePersonalReset() {
    const bool twoPlayers = Multiplayer::multiplayer();
    const bool alone = twoPlayers && _downed && !_allyIsClose && !Multiplayer::canAttackEachOther();
    if (alone && _timeSinceDowned > kPersonalResetDelay) {
        const InputSystem_Character* character = CharacterActions(_input.Get());
        // The flag goes up only once the controls exist, so a HUD that appears late still gets the
        // prompt, and gets it once.
        if (HUD_ExtraControls* controls = _extraControls.Get(); controls && !_resetControlsPresent) {
            const Corvo::Common::Input::InputDeviceData* device =
                character ? character->deviceIndexPair().inputDeviceData.Get() : nullptr;
            engine::Ref<engine::Sprite> icon = device ? device->GetDeviceButtonIcon(kRetryAction) : nullptr;
            controls->AddControl(icon.Get(), Corvo::Lingva::LingvaData::ToText(_retryLingva.Get()));
            _resetControlsPresent = true;
        }
        Actor* partner = _ally.Get();
        if (character && character->interact.onDown() && partner) {
            _downed = false;
            Revive(kGetUpHealth);
            if (Actor_Teleport* teleport = _teleport.Get()) {
                // One metre to the partner's right, exactly: the teleport's own second-player metre
                // along the yaw would cancel the right at 90 and 270 degrees and put him inside his
                // partner.
                const engine::Transform& partnerTransform = partner->transform();
                const float yaw = partnerTransform.eulerAngles().y;
                // With the partner at (10, 0, 5) and his right along (1, 0, 0), the target is (11,
                // 1, 5), and both face the same way.
                teleport->Teleport(partnerTransform.position() + kUp + partnerTransform.right(), yaw, false,
                                   false, Actor_Teleport::SecondPlayerOffset::Exact);
            }
        }
        return;
    }
    if (alone) return;  // not yet: the prompt waits for the delay
    // With two players and no controls element, the flag waits until there is one to clear; with a
    // single player it drops at once.
    if (_resetControlsPresent && (!twoPlayers || _extraControls)) ClearResetControls();
}

void Actor_DeathReset::ClearResetControls() {
    if (HUD_ExtraControls* controls = _extraControls.Get()) controls->ClearControls();
    _resetControlsPresent = false;
}

// ---- Death, revival and the all-players reset ----------------------------------------------------

void Actor_DeathReset::DieReceived(const DamageInfo& /*damageInfo*/) {
    StartRoutine(DieRoutine());
}

engine::Routine Actor_DeathReset::DieRoutine() {
    // Two frames: by then the death manager has counted who still lives.
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    // When everyone is dead he is not marked as down; recovery is then left to the all-players
    // reset.
    if (!Death::allPlayersDead()) _downed = true;
}

void Actor_DeathReset::ReviveReceived() {
    _downed = false;
    if (_resetControlsPresent && _extraControls) ClearResetControls();
}

void Actor_DeathReset::AllPlayersResetReceived() {
    // A second event during a running reset is ignored, so the fade and teleport do not overlap
    // themselves.
    if (_resetPlayersRoutine) return;
    _resetPlayersRoutine = StartRoutine(ResetPlayersRoutine());
}

engine::Routine Actor_DeathReset::ResetPlayersRoutine() {
    // Copied before the first wait, because the update keeps running and may write the field
    // meanwhile.
    const engine::Vector3 resetPosition = _lastSafePosition;
    // Raised before the fade, so that StopResetPlayers knows it has a black screen to undo if the
    // routine is cut short.
    _resetFadedOut = true;
    FireFade(&GlobalReferences::fadeToBlackFastTrigger);
    co_await engine::WaitSeconds{kResetFadeWait};
    if (Actor_Teleport* teleport = _teleport.Get()) {
        // Worked out before the teleport: afterwards both points would nearly coincide and the
        // direction would be lost.
        const float yaw = YawFacingBack(resetPosition, actor()->transform().position());
        teleport->Teleport(resetPosition + kUp, yaw, true, false);
        Revive(1);
    }
    co_await engine::WaitSeconds{kResetFadeWait};
    _resetFadedOut = false;
    FireFade(&GlobalReferences::fadeFromBlackFastTrigger);
    // An emptied handle is what lets the next all-players event start a new reset.
    _resetPlayersRoutine = {};
}

void Actor_DeathReset::StopResetPlayers() {
    if (_resetPlayersRoutine) StopRoutine(_resetPlayersRoutine);
    _resetPlayersRoutine = {};
    // The fade back fires only if a reset had darkened the screen; an ordinary disable or
    // termination leaves the fade alone.
    if (!_resetFadedOut) return;
    _resetFadedOut = false;
    FireFade(&GlobalReferences::fadeFromBlackFastTrigger);
}
