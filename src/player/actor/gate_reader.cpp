/*
 * Answers which gate states hold for one character by asking their owners at the moment of the
 * question. Assign looks up the owning behaviours once and keeps handles to them; Held then walks
 * the asked states and lets Reads put each question to its owner. No answer is stored between
 * calls, so a result is only as fresh as the call that made it. Game-wide states come from static
 * managers and do not depend on the assigned actor.
 */
#include "player/actor/gate_reader.h"

#include <bit>
#include <cstdint>

#include "combat/attacks/actor_attack.h"
#include "combat/attacks/actor_dodge.h"
#include "combat/damage/actor_health_and_death.h"
#include "engine/core/timer.h"
#include "forms/abilities/actor_crystal_bridge.h"
#include "forms/abilities/actor_crystal_shield.h"
#include "forms/abilities/actor_fire_shoot.h"
#include "forms/abilities/actor_flame_boost.h"
#include "forms/abilities/actor_heavy_pick_up.h"
#include "forms/abilities/actor_overload.h"
#include "forms/abilities/actor_roar.h"
#include "forms/abilities/actor_smashing.h"
#include "forms/abilities/actor_sniff.h"
#include "forms/abilities/actor_super_speed.h"
#include "forms/transformation/actor_transformation.h"
#include "foundation/flow/game_time.h"
#include "player/actor/actor.h"
#include "player/actor/actor_death_reset.h"
#include "player/actor/actor_teleport.h"
#include "player/actor/actor_water.h"
#include "player/traversal/actor_free_running.h"
#include "player/traversal/actor_grapple.h"
#include "player/traversal/actor_ledge_grab.h"
#include "player/traversal/actor_push_pull.h"
#include "player/traversal/actor_rail_grind.h"
#include "player/traversal/actor_scooter.h"
#include "story/activities/actor_lord_thrum.h"
#include "story/activities/cutscenes.h"
#include "story/activities/thrum_puzzle.h"
#include "story/conversations/actor_cell_phone.h"
#include "story/conversations/actor_conversation.h"
#include "story/interaction/actor_interaction.h"
#include "ui/menus/game_menu.h"
#include "ui/menus/pause_receiver.h"

namespace {

constexpr float kRecentFireShot = 0.5f;  // seconds after the stream in which attacks and moves hold back

template <class T, class Reading>
bool Read(const engine::Ref<T>& owner, Reading read) {
    // The handle is resolved on every call, so an owner destroyed after Assign reads as false
    // instead of being dereferenced. The reading gets a const reference and runs only when the
    // owner is there.
    const T* live = owner.Get();
    return live && read(*live);
}

}  // namespace

void GateReader::Assign(const Actor* actor) {
    *this = {};
    // The reset above has already emptied every handle, so a null actor leaves none of the
    // previous actor's owners behind.
    if (!actor) return;
    // A behaviour the actor lacks leaves its handle empty, which Read turns into false. One added
    // later goes unnoticed until Assign runs again, and a new owner needs a line here as well as
    // its case in Reads.
    _health = actor->GetBehaviour<Actor_HealthAndDeath>();
    _deathReset = actor->GetBehaviour<Actor_DeathReset>();
    _conversation = actor->GetBehaviour<Actor_Conversation>();
    _interaction = actor->GetBehaviour<Actor_Interaction>();
    _cellPhone = actor->GetBehaviour<Actor_CellPhone>();
    _dodge = actor->GetBehaviour<Actor_Dodge>();
    _teleport = actor->GetBehaviour<Actor_Teleport>();
    _attack = actor->GetBehaviour<Actor_Attack>();
    _freeRunning = actor->GetBehaviour<Actor_FreeRunning>();
    _ledgeGrab = actor->GetBehaviour<Actor_LedgeGrab>();
    _grapple = actor->GetBehaviour<Actor_Grapple>();
    _railGrind = actor->GetBehaviour<Actor_RailGrind>();
    _scooter = actor->GetBehaviour<Actor_Scooter>();
    _water = actor->GetBehaviour<Actor_Water>();
    _transformation = actor->GetBehaviour<Actor_Transformation>();
    _fireShoot = actor->GetBehaviour<Actor_FireShoot>();
    _flameBoost = actor->GetBehaviour<Actor_FlameBoost>();
    _heavyPickUp = actor->GetBehaviour<Actor_HeavyPickUp>();
    _smashing = actor->GetBehaviour<Actor_Smashing>();
    _overload = actor->GetBehaviour<Actor_Overload>();
    _pushPull = actor->GetBehaviour<Actor_PushPull>();
    _superSpeed = actor->GetBehaviour<Actor_SuperSpeed>();
    _bridge = actor->GetBehaviour<Actor_CrystalBridge>();
    _shield = actor->GetBehaviour<Actor_CrystalShield>();
    _sniff = actor->GetBehaviour<Actor_Sniff>();
    _roar = actor->GetBehaviour<Actor_Roar>();
    _lordThrum = actor->GetBehaviour<Actor_LordThrum>();
}

GateStates GateReader::Held(GateStates asked) const {
    GateStates held;
    // Visits only the set bits, lowest first, as bits & (bits - 1) clears the lowest one. Asked
    // for Staggering (1) and Dodging (9), bits is 0x202: countr_zero gives 1, then 0x200 remains
    // and gives 9, then 0 ends the loop. An empty set reads nothing, so a gate that refuses
    // nothing costs no reading.
    for (uint64_t bits = asked.bits(); bits != 0; bits &= bits - 1) {
        const auto state = static_cast<GateState>(std::countr_zero(bits));
        // With returns a new set and leaves its own unchanged, so the result has to be assigned
        // back.
        if (Reads(state)) held = held.With(state);
    }
    return held;
}

// One line per state: its one owner and the owner's own reading.
bool GateReader::Reads(GateState state) const {
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a state added without a case.
    switch (state) {
        case GateState::Dead:
            // Dead and Staggering share one owner but are read apart; nothing here makes one
            // exclude the other.
            return Read(_health, [](const Actor_HealthAndDeath& h) { return h.dead(); });
        case GateState::Staggering:
            return Read(_health, [](const Actor_HealthAndDeath& h) { return h.staggering(); });
        case GateState::Downed:
            return Read(_deathReset, [](const Actor_DeathReset& d) { return d.downed(); });

        case GateState::Conversing:
            return Read(_conversation, [](const Actor_Conversation& c) { return c.conversing(); });
        case GateState::GameplayStopped:
            // Narrower than Conversing: a conversation can be current without stopping gameplay,
            // so a gate has to name the one it means.
            return Read(_conversation, [](const Actor_Conversation& c) { return c.gameplayStopped(); });
        case GateState::Interacting:
            return Read(_interaction, [](const Actor_Interaction& i) { return i.interacting(); });
        case GateState::PhoneRinging:
            // The three phone states are separate questions to the same owner, so a gate that
            // should refuse during all of them must list all three.
            return Read(_cellPhone, [](const Actor_CellPhone& p) { return p.cellPhoneRinging(); });
        case GateState::PhoneQueued:
            return Read(_cellPhone, [](const Actor_CellPhone& p) { return p.phoneQueued(); });
        case GateState::InPhoneCall:
            return Read(_cellPhone, [](const Actor_CellPhone& p) { return p.inPhoneCall(); });

        case GateState::Dodging:
            return Read(_dodge, [](const Actor_Dodge& d) { return d.dodging(); });
        case GateState::Teleporting:
            return Read(_teleport, [](const Actor_Teleport& t) { return t.teleporting(); });
        case GateState::Attacking:
            return Read(_attack, [](const Actor_Attack& a) { return a.attacking(); });
        case GateState::FreeRunning:
            return Read(_freeRunning, [](const Actor_FreeRunning& f) { return f.freeRunning(); });
        case GateState::LedgeGrabbing:
            return Read(_ledgeGrab, [](const Actor_LedgeGrab& l) { return l.grabbing(); });
        case GateState::Grappling:
            return Read(_grapple, [](const Actor_Grapple& g) {
                // Compared with the resting state instead of listing the active ones, so a grapple
                // state added later counts as grappling without a change here.
                return g.currentState() != Actor_Grapple::GrappleState::Chilling;
            });
        case GateState::GrindingRail:
            return Read(_railGrind, [](const Actor_RailGrind& r) { return r.grinding(); });
        case GateState::OnScooter:
            return Read(_scooter, [](const Actor_Scooter& s) { return s.scooterEnabled(); });
        case GateState::InWater:
            // inWater looks through the zone list on each call, so a zone registered or removed
            // earlier in the same frame already counts.
            return Read(_water, [](const Actor_Water& w) { return w.inWater(); });
        case GateState::GrabbingCrate:
            return Read(_pushPull, [](const Actor_PushPull& p) { return p.grabbing(); });
        case GateState::HoveringCrate:
            return Read(_pushPull, [](const Actor_PushPull& p) { return p.hovering(); });
        case GateState::InTrance:
            // These three thrum states come from the actor's own behaviour, whereas InPuzzleRoom
            // below is read from the room and is the same for every character.
            return Read(_lordThrum, [](const Actor_LordThrum& t) { return t.inTrance(); });
        case GateState::Boogieing:
            return Read(_lordThrum, [](const Actor_LordThrum& t) { return t.boogieing(); });
        case GateState::HoldingCart:
            return Read(_lordThrum, [](const Actor_LordThrum& t) { return t.grabbing(); });

        case GateState::SelectionWheelOpen:
            return Read(_transformation,
                        [](const Actor_Transformation& t) { return t.selectionWheelOpen(); });
        case GateState::Shooting:
            return Read(_fireShoot, [](const Actor_FireShoot& f) { return f.shooting(); });
        case GateState::ShotFireRecently:
            return Read(_fireShoot, [](const Actor_FireShoot& f) {
                // Holds while the time since the stream is short of the limit: at 0.3 seconds it
                // holds, at 0.5 the limit is reached and it no longer does.
                return !engine::TimeReached(f.timeSinceShooting(), kRecentFireShot);
            });
        case GateState::FlameBoosting:
            return Read(_flameBoost, [](const Actor_FlameBoost& b) { return b.boosting(); });
        case GateState::DoingAnythingWithHeavy:
            // Covers lifting, dropping and throwing as well as holding, so a gate that must still
            // allow an action while carrying should not use this one.
            return Read(_heavyPickUp, [](const Actor_HeavyPickUp& p) { return p.doingAnything(); });
        case GateState::HoldingHeavy:
            return Read(_heavyPickUp, [](const Actor_HeavyPickUp& p) { return p.holding(); });
        case GateState::Smashing:
            return Read(_smashing, [](const Actor_Smashing& s) { return s.smashing(); });
        case GateState::Overloading:
            return Read(_overload, [](const Actor_Overload& o) { return o.overloading(); });
        case GateState::Roaring:
            return Read(_roar, [](const Actor_Roar& r) { return r.roaring(); });
        case GateState::Sniffing:
            return Read(_sniff, [](const Actor_Sniff& s) { return s.sniffAnimationPlaying(); });
        case GateState::Digging:
            return Read(_sniff, [](const Actor_Sniff& s) { return s.digging(); });
        case GateState::SuperSpeeding:
            return Read(_superSpeed, [](const Actor_SuperSpeed& s) {
                // Any state but None counts, so stages added to super speed later are covered
                // without a change here.
                return s.superSpeedState() != Actor_SuperSpeed::SuperSpeedState::None;
            });
        case GateState::Bridging:
            return Read(_bridge, [](const Actor_CrystalBridge& b) {
                // Follows the same rule as super speed: only None means the bridge is idle.
                return b.bridgeState() != Actor_CrystalBridge::BridgeState::None;
            });
        case GateState::RaisingShield:
            return Read(_shield, [](const Actor_CrystalShield& s) { return s.activatingShield(); });

        case GateState::Paused:
            // From here on no handle is involved, so these states can hold even for a reader whose
            // Assign was given no actor.
            return PauseReceiver::paused();
        case GateState::InCutscene:
            return Cutscenes::inCutscene();
        case GateState::GameMenuOpen:
            return GameMenu::open();
        case GateState::TimeFrozen:
            return GameTime::TimeFrozen();
        case GateState::InPuzzleRoom:
            return ThrumPuzzle::inPuzzle();

        case GateState::Count:
            // Count is a number of states, not a state; it leaves the switch and reads as false,
            // as does any value outside the enumeration.
            break;
    }
    return false;
}
