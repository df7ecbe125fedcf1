/*
 * Dresses a crowd body and picks what it says. Switching on draws the clothing and fills the
 * silence timer, Update counts the timer up and derives _canPlay from it, and PlayIdleSound
 * chooses a line that PlaySound plays. PlayIdleSound does not test the silence itself, so callers
 * must ask canPlay() first.
 */
#include "world/crowds/ambient_npc.h"

#include "engine/audio/audio.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "story/conversations/actor_conversation.h"
#include "world/crowds/npc_pool.h"

void AmbientNPC::OnEnable() {
    // Full at 100, well past the 15 s needed, so the body may speak straight away.
    _timeSincePlay = kTimeSincePlayCap;
    _canPlay = true;
    if (_clothingMaterials.empty()) return;
    // One draw serves all the renderers, so the parts of an outfit match.
    const int index = NPCPool::random().Range(0, static_cast<int>(_clothingMaterials.size()));
    engine::Material* material = _clothingMaterials[static_cast<size_t>(index)].Get();
    for (const engine::Ref<engine::Renderer>& renderer : _clothingRenderers)
        if (engine::Renderer* live = renderer.Get()) live->SetSharedMaterial(material);
}

void AmbientNPC::Update() {
    _timeSincePlay = engine::math::MoveTowards(_timeSincePlay, kTimeSincePlayCap, engine::Time::deltaTime());
    _canPlay = _timeSincePlay > kSilence;
}

void AmbientNPC::PlayIdleSound(const AlienData* alien, bool isLeadPlayer) {
    const NPCVOData* vo = _voData.Get();
    if (!vo) return;
    const GlobalReferences* globals = GlobalReferences::instance();
    // The null test keeps a player without a form from matching a reference that is itself unset.
    const auto is = [alien](const engine::Ref<AlienData>& form) { return alien && form.Get() == alien; };
    const std::string* line = nullptr;
    // The cases run in order, so the coin is tossed only when the globals exist and the form is
    // not joryAlien.
    if (!globals || is(globals->joryAlien) || engine::Random::Value() < 0.5f) {
        line = &vo->idleEvent;
    } else if (is(globals->cinderjawAlien)) {
        line = &vo->seeCinderjawEvent;
    } else if (is(globals->brawnoxAlien)) {
        line = &vo->seeBrawnoxEvent;
    } else if (is(globals->groltAlien)) {
        line = &vo->seeGroltEvent;
    } else if (is(globals->glasshornAlien)) {
        line = &vo->seeGlasshornEvent;
    } else if (is(globals->zipwingAlien)) {
        line = &vo->seeZipwingEvent;
    } else if (is(globals->voltgritAlien)) {
        line = isLeadPlayer ? &vo->seeVoltgritEvent : &vo->seeSablefinEvent;
    }
    if (line) PlaySound(*line);  // another form says nothing and keeps the silence as it was
}

void AmbientNPC::PlaySound(const std::string& path) {
    // Restarted before the checks, so an empty path or a running conversation uses up the attempt
    // as well. _canPlay follows at the next Update.
    _timeSincePlay = 0;
    if (!path.empty() && CanPlaySound()) engine::Audio::PlayOneShot(path, transform().position());
}

bool AmbientNPC::CanPlaySound() {
    for (const engine::Ref<Actor>& player : Actor_Player::players()) {
        const Actor* actor = player.Get();
        // A player without the conversation behaviour does not block the sound, and with no
        // players it may play.
        const Actor_Conversation* conversation = actor ? actor->GetBehaviour<Actor_Conversation>() : nullptr;
        if (conversation && conversation->conversing()) return false;
    }
    return true;
}
