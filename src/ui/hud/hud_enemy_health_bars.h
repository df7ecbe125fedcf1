#pragma once

#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/scene/prefab.h"
#include "engine/ui/rect_transform.h"
#include "ui/hud/hud_element.h"

class Actor;
class Actor_Conversation;
class HUD_EnemyHealthBar;

// A player's layer of enemy health bars: one bar per enemy that has been aggroed on the player,
// made the first frame the enemy is in the player's aggro set and kept (fading by its own rule)
// until the enemy itself is gone.
class HUD_EnemyHealthBars : public HUD_Element {
public:
    // ---- HUD element ------------------------------------------------------------------------------
    void AssignActorBehaviours() override;  // the actor's conversation
    bool CanDisplay() const override;       // hidden while that conversation stops gameplay

    // ---- Queries ----------------------------------------------------------------------------------
    const std::vector<engine::Ref<HUD_EnemyHealthBar>>& currentHealthBars() const {
        return _currentHealthBars;
    }
    HUD_EnemyHealthBar* BarFor(const Actor* enemy) const;  // none when no bar follows it

    // ---- Authoring --------------------------------------------------------------------------------
    void SetHealthBarPrefab(const engine::Prefab* prefab) { _healthBarPrefab = prefab; }
    void SetEliteHealthBarPrefab(const engine::Prefab* prefab) { _eliteHealthBarPrefab = prefab; }
    void SetParent(engine::RectTransform* parent) { _parent = parent; }

protected:
    void Update() override;

private:
    void Spawn(Actor& enemy, bool elite);

    engine::Ref<const engine::Prefab> _healthBarPrefab;       // carries a HUD_EnemyHealthBar
    engine::Ref<const engine::Prefab> _eliteHealthBarPrefab;  // the same, for elite enemies
    engine::Ref<engine::RectTransform> _parent;               // the bars are placed in its rectangle
    std::vector<engine::Ref<HUD_EnemyHealthBar>> _currentHealthBars;
    engine::Ref<Actor_Conversation> _conversation;  // of the current actor; may be none
    engine::LogOnce _cannotSpawn;
};
