/*
 * Feeds the human form's animator from several sources: the scooter, the phone's custom values,
 * the puzzle-room behaviour and the form wheel. Continuous values are written on every update,
 * after the fighter's own, while one-off moments arrive as events and become triggers or flags.
 * The siblings are subscribed to in AssignActorReferences, but the wheel belongs to the HUD and is
 * hooked up from the update once it exists. The cart uses both paths: events for grabbing and
 * releasing, the update for the push value in between.
 */
#include "presentation/animation/actor_animation_jory.h"

#include "engine/runtime/time.h"
#include "forms/transformation/hud_alien_selection_wheel.h"
#include "foundation/gameevents/custom_values.h"
#include "player/traversal/actor_scooter.h"
#include "presentation/animation/animation_random.h"
#include "story/activities/actor_lord_thrum.h"
#include "story/conversations/actor_conversation.h"
#include "ui/hud/hud.h"

// ---- Life cycle -------------------------------------------------------------------------------------

void Actor_Animation_Jory::AssignActorReferences(Actor* newActor) {
    Actor_Animation_Fighter::AssignActorReferences(newActor);
    // This comes before the animator check, so the phone is put in the hand even when there is no
    // animator. The zero local position places it at the bone's origin.
    if (engine::GameObject* hand = _rHand.Get())
        if (engine::GameObject* phone = _phone.Get()) {
            phone->transform().SetParent(&hand->transform(), false);
            phone->transform().SetLocalPosition({0, 0, 0});
        }
    if (!animator()) return;
    _scooter = GetBehaviour<Actor_Scooter>();
    _thrum = GetBehaviour<Actor_LordThrum>();
    if (Actor_LordThrum* thrum = _thrum.Get()) {
        thrum->enterTranceEvent().AddListener(this, &Actor_Animation_Jory::EnterDancingState);
        thrum->exitTranceEvent().AddListener(this, &Actor_Animation_Jory::ExitDancingState);
        thrum->grabEvent().AddListener(this, &Actor_Animation_Jory::StartPushPull);
        thrum->releaseEvent().AddListener(this, &Actor_Animation_Jory::StopPushPull);
    }
}

HUD_AlienSelectionWheel* Actor_Animation_Jory::alienHud() const {
    return _alienHud.Get();
}

// ---- Every frame ------------------------------------------------------------------------------------

void Actor_Animation_Jory::UpdateBehaviour() {
    Actor_Animation_Fighter::UpdateBehaviour();
    // UpdateScooter, UpdateCellPhone and UpdateThrum use the animator without testing it, so this
    // check has to stay ahead of them.
    if (!animator()) return;
    UpdateScooter();
    UpdateCellPhone();
    UpdateThrum();
    InitAlienWheel();
}

// Kicking all the way looks mechanical: while he rides, kicks and coasting take turns in stretches
// of random length.
void Actor_Animation_Jory::UpdateScooter() {
    engine::Animator* animator = this->animator();
    const Actor_Scooter* scooter = _scooter.Get();
    // The values are written even without a scooter, so that nothing from an earlier ride stays
    // set in the animator.
    if (!scooter) {
        animator->SetBool("Jory/ScooterEnabled", false);
        animator->SetFloat("Jory/ScooterSpeed", 0);
        animator->SetBool("Jory/ScooterScooting", false);
        return;
    }
    if (scooter->scooting()) {
        // One timer serves both kinds of stretch. It starts at 0, so the first riding update
        // switches to coasting and draws a length, say 2.5 s; later updates count that down, and
        // the first one to find it at 0 or below switches to kicking and draws again.
        if (_scootTimer <= 0) {
            _coasting = !_coasting;
            _scootTimer = AnimationRandom::stream().Range(kMinScootStretch, kMaxScootStretch);
        } else {
            _scootTimer -= engine::Time::deltaTime();
        }
    } else {
        // Only the flag is reset when he stops. The timer keeps its value, so the next ride opens
        // with kicks for whatever time was left on it.
        _coasting = false;
    }
    animator->SetBool("Jory/ScooterEnabled", scooter->scooterEnabled());
    animator->SetFloat("Jory/ScooterSpeed", scooter->scooterSpeed());
    // Coasting hides only the kicking from the animator; the enabled flag and the speed still
    // follow the scooter.
    animator->SetBool("Jory/ScooterScooting", scooter->scooting() && !_coasting);
}

// Missions and conversations say through two custom values when he holds his phone and when he talks
// into it.
void Actor_Animation_Jory::UpdateCellPhone() {
    engine::Animator* animator = this->animator();
    animator->SetBool("Jory/CellPhone", CustomValues::GetCustomValue("CellPhone.Active") == 1);
    float target = 0;
    // The target rises to 1 only if the value says he is talking, a conversation exists and it
    // reports speech; in every other case the talk blend sinks back to 0. The two conversation
    // flags are left alone while the value is not 1.
    if (CustomValues::GetCustomValue("CellPhone.Talking") == 1) {
        if (const Actor_Conversation* conversation = this->conversation()) {
            const bool speaking = conversation->IsSpeaking();
            animator->SetBool("ConversationFace", speaking);
            animator->SetBool("ConversationLoop", speaking);
            if (speaking) target = 1;
        } else {
            animator->SetBool("ConversationFace", false);
        }
    }
    // Eases the blend instead of switching it. At 2 per second a full change from 0 to 1 takes
    // half a second, and a frame of 0.05 s moves it by at most 0.1. The current value is read back
    // from the animator, so the driver keeps no copy.
    animator->SetFloat("Jory/CellPhoneTalk",
                       engine::math::MoveTowards(animator->GetFloat("Jory/CellPhoneTalk"), target,
                                                 kPhoneTalkRate * engine::Time::deltaTime()));
}

void Actor_Animation_Jory::UpdateThrum() {
    // Written only while he holds the cart. StopPushPull sets the value back to 0, because nothing
    // here does so after the release.
    if (const Actor_LordThrum* thrum = _thrum.Get(); thrum && thrum->grabbing())
        animator()->SetFloat("Brawnox/BlockPushPull", thrum->pushPullValue());
}

// The HUD may come up after the form (and it is built per player), so the wheel is looked for every
// frame until it is found; it is then heard for the driver's life.
void Actor_Animation_Jory::InitAlienWheel() {
    // Returning once the wheel is known also keeps the three listeners below from being added
    // again on each update.
    if (_alienHud) return;
    const Actor* owner = actor();
    if (!owner) return;
    const HUD* hud = HUD::GetHUD(owner);
    // The HUD can exist before it has this element, so both are tested and a miss is simply tried
    // again on the next update.
    HUD_AlienSelectionWheel* wheel = hud ? hud->GetElement<HUD_AlienSelectionWheel>() : nullptr;
    if (!wheel) return;
    _alienHud = wheel;
    wheel->alienWheelOpenEvent().AddListener(this, &Actor_Animation_Jory::AlienSelectionOpen);
    wheel->alienWheelCloseEvent().AddListener(this, &Actor_Animation_Jory::AlienSelectionClose);
    wheel->alienWheelSelectedEvent().AddListener(this, &Actor_Animation_Jory::AlienSelectionMade);
}

// ---- Events -----------------------------------------------------------------------------------------

void Actor_Animation_Jory::EnterDancingState() {
    engine::Animator* animator = this->animator();
    if (!animator) return;
    // The dance is chosen before the flag goes up, so the animator already has the new number when
    // dancing begins. With three dances the draw gives 0, 1 or 2.
    animator->SetInteger("Jory/DancingInt", AnimationRandom::stream().Range(0, kDances));
    animator->SetBool("Jory/Dancing", true);
}

void Actor_Animation_Jory::ExitDancingState() {
    if (engine::Animator* animator = this->animator()) animator->SetBool("Jory/Dancing", false);
}

void Actor_Animation_Jory::StartPushPull() {
    if (engine::Animator* animator = this->animator()) animator->SetTrigger("Brawnox/BlockGrab");
}

void Actor_Animation_Jory::StopPushPull() {
    engine::Animator* animator = this->animator();
    if (!animator) return;
    animator->SetTrigger("Brawnox/BlockRelease");
    // Clears the last push value that UpdateThrum wrote, so the next grab does not start from it.
    animator->SetFloat("Brawnox/BlockPushPull", 0);
}

void Actor_Animation_Jory::AlienSelectionOpen() {
    if (engine::Animator* animator = this->animator()) animator->SetTrigger("Jory/VeyranOpen");
}

void Actor_Animation_Jory::AlienSelectionClose() {
    if (engine::Animator* animator = this->animator()) animator->SetTrigger("Jory/VeyranClose");
}

void Actor_Animation_Jory::AlienSelectionMade() {
    if (engine::Animator* animator = this->animator()) animator->SetTrigger("Jory/VeyranSlap");
}
