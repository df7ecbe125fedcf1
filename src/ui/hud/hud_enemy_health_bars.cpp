/*
 * Keeps the list of bars in step with the enemies aggroed on the player. Each frame Update asks
 * Spawn for a bar wherever BarFor finds none, then removes the entries whose bar or enemy is gone.
 * Spawn makes the bar from a template, binds it to the enemy and the HUD's camera, and adds it to
 * the list.
 */
#include "ui/hud/hud_enemy_health_bars.h"

#include "combat/enemies/actor_enemy.h"
#include "engine/runtime/runtime.h"
#include "player/actor/actor.h"
#include "story/conversations/actor_conversation.h"
#include "ui/hud/hud.h"
#include "ui/hud/hud_enemy_health_bar.h"

void HUD_EnemyHealthBars::AssignActorBehaviours() {
    Actor* actor = currentActor();
    _conversation = actor ? actor->GetBehaviour<Actor_Conversation>() : nullptr;
}

bool HUD_EnemyHealthBars::CanDisplay() const {
    const Actor_Conversation* conversation = _conversation.Get();
    return !(conversation && conversation->gameplayStopped());
}

HUD_EnemyHealthBar* HUD_EnemyHealthBars::BarFor(const Actor* enemy) const {
    if (!enemy) return nullptr;
    for (const engine::Ref<HUD_EnemyHealthBar>& entry : _currentHealthBars)
        if (HUD_EnemyHealthBar* bar = entry.Get(); bar && bar->parentActor() == enemy) return bar;
    return nullptr;
}

void HUD_EnemyHealthBars::Update() {
    HUD_Element::Update();
    HUD* hud = parentHud();
    Actor* actor = currentActor();
    // Spawn uses parentHud without a check of its own and passes its camera to the new bar, so
    // both have to be present before going on.
    if (!hud || !hud->currentCamera() || !actor) return;

    if (const Actor_Enemy::EnemySet* aggroed = Actor_Enemy::AggroedOn(actor))
        for (const engine::Ref<Actor_Enemy>& entry : *aggroed) {
            Actor_Enemy* enemy = entry.Get();
            Actor* enemyActor = enemy ? enemy->actor() : nullptr;
            // The set is walked anew each frame, so this lookup is what prevents a second bar for
            // the same enemy. It also means that a failed spawn is tried again on the next frame.
            if (enemyActor && !BarFor(enemyActor)) Spawn(*enemyActor, enemy->elite());
        }

    // Going from the back keeps the indices still to be visited valid after an erase.
    for (size_t i = _currentHealthBars.size(); i-- > 0;) {
        HUD_EnemyHealthBar* bar = _currentHealthBars[i].Get();
        if (bar && bar->parentActor()) continue;
        if (bar) engine::Destroy(&bar->gameObject());
        _currentHealthBars.erase(_currentHealthBars.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void HUD_EnemyHealthBars::Spawn(Actor& enemy, bool elite) {
    const engine::Prefab* prefab = elite ? _eliteHealthBarPrefab.Get() : _healthBarPrefab.Get();
    engine::RectTransform* parent = _parent.Get();
    if (!prefab || !parent) {
        _cannotSpawn.Error(
            "HUD_EnemyHealthBars on \"{}\": a health bar needs its template ({}) and a parent; no bar is "
            "shown.",
            gameObject().name(), elite ? "elite" : "ordinary");
        return;
    }
    engine::Transform& under = parent->transform();
    engine::GameObject* object = engine::Instantiate(*prefab, under.position(), under.rotation(), &under);
    HUD_EnemyHealthBar* bar = object->GetComponentInChildren<HUD_EnemyHealthBar>(true);
    if (!bar) {
        _cannotSpawn.Error(
            "HUD_EnemyHealthBars on \"{}\": the template \"{}\" has no HUD_EnemyHealthBar; no "
            "bar is shown.",
            gameObject().name(), prefab->name());
        // The instance has not been listed yet, so the clean-up in Update would not find it, and
        // the repeated attempts would pile up more of them under the parent.
        engine::DestroyImmediate(object);
        return;
    }
    bar->Initialize(&enemy, parentHud()->currentCamera(), parent);
    _currentHealthBars.emplace_back(bar);
    _cannotSpawn.Reset();
}
