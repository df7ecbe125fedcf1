/*
 * Builds a raised platform with a deadly pit around its foot, schedules a teleport onto the
 * platform, and equips a hero to die and be reset. A catch runs from the death box's trigger event
 * to SandboxPit, which kills the caught actor through his health behaviour; the listeners added by
 * AddHeroDeathAndReset then log the death. The two builders are separate, but the pit kills only
 * actors that have a health behaviour.
 */
#include "content/sandbox/sandbox_ledge.h"

#include <string>
#include <vector>

#include <fmt/format.h>
#include "combat/damage/actor_health_and_death_character.h"

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "foundation/gameevents/event_trigger_start_multiple.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/utility/global_references.h"
#include "foundation/utility/position_data.h"
#include "player/actor/actor.h"
#include "player/actor/actor_death_reset.h"
#include "player/actor/actor_safe_ground_detection.h"
#include "player/actor/actor_teleport.h"
#include "player/actor/trigger_object_death_box.h"

namespace veyran::content {
namespace {

using Corvo::Common::GameEvents::GameEventTrigger;
using Corvo::Common::GameEvents::GameEventTriggerList;
using Corvo::Common::GameEvents::TimeType;

// The pit around the ledge's foot: whoever its death box catches dies there.
class SandboxPit : public engine::Component {
public:
    // Must be called before Start, which reads the box once; a box set later would not be listened
    // to.
    void SetDeathBox(TriggerObject_DeathBox* box) { box_ = box; }

private:
    void Start() override {
        if (TriggerObject_DeathBox* box = box_.Get())
            box->triggerEvent().AddListener(TriggerObjectEvent::Listener(this, &SandboxPit::Caught));
    }
    // The victim is taken from the box's last actor. Actors without health are ignored, and so are
    // dead ones, so a second catch neither logs nor kills again.
    void Caught(TriggerObject* const& box) {
        Actor* actor = box ? box->lastActor() : nullptr;
        auto* health = actor ? actor->GetBehaviour<Actor_HealthAndDeath>() : nullptr;
        if (!health || health->dead()) return;
        // Logged before Die, so the fall comes ahead of the "dies" line that the die event writes.
        engine::Log::Message("{} falls into the pit", actor->gameObject().name());
        health->Die(DamageInfo{});
    }

    engine::Ref<TriggerObject_DeathBox> box_;
};

std::string Where(const engine::Vector3& p) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z);
}

}  // namespace

void BuildSandboxLedge(float teleportAtSeconds) {
    // Covers the whole function, so each component has its size, box or triggers before it wakes,
    // on the early return too.
    engine::CreationBatch batch;
    const int ground = engine::LayerMask::NameToLayer("Ground");
    engine::GameObject* ledge = engine::GameObject::Create("Ledge");
    ledge->SetLayer(ground);
    // The position is the box's middle: at a height of 3 it lies at y 1.5, which puts the foot at
    // 0 and the top at 3.
    ledge->transform().SetPosition(kLedgeCentre + engine::Vector3(0, kLedgeHeight / 2, 0));
    ledge->AddComponent<engine::BoxCollider>()->SetSize({1.6f, kLedgeHeight, 1.6f});

    // The floor around the ledge's foot, up to knee height.
    engine::GameObject* pit = engine::GameObject::Create("Pit");
    pit->SetLayer(engine::LayerMask::NameToLayer("Trigger"));
    // A box 1 m high centred at y 0.5 reaches from the floor to y 1. It spans 14 to 26 in x and z
    // around the ledge's 19.2 to 20.8, and the ledge's top stays 2 m clear of it.
    pit->transform().SetPosition(kLedgeCentre + engine::Vector3(0, 0.5f, 0));
    auto* box = pit->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({12, 1, 12});
    auto* deathBox = pit->AddComponent<TriggerObject_DeathBox>();
    pit->AddComponent<SandboxPit>()->SetDeathBox(deathBox);

    // Created before the check for the globals, so the named position exists even when no teleport
    // can be scheduled.
    auto* top = engine::Assets::Create<PositionData>(
        kLedgeTopName, kLedgeCentre + engine::Vector3(0, kLedgeHeight, 0), 270.0f);
    const GlobalReferences* globals = GlobalReferences::instance();
    // Without the globals there is no teleport event to send; the ledge and the pit still work.
    if (!globals) return;
    // The delay counts unscaled time, so a freeze of game time does not hold the teleport up.
    GameEventTrigger teleport(globals->teleportPlayerToPositionEvent, teleportAtSeconds, TimeType::Unscaled);
    teleport.objects.push_back({"Position", top});
    pit->AddComponent<EventTrigger_StartMultiple>()->SetEventTriggers(GameEventTriggerList{teleport});
}

void AddHeroDeathAndReset(engine::GameObject& hero, std::vector<ActorBehaviour*>& behaviours) {
    // Copied, because the listeners capture it and run long after this call.
    const std::string name = hero.name();
    auto* health = hero.AddComponent<Actor_HealthAndDeath_Character>();
    health->dieEvent().AddListener(DamageInfoEvent::Listener(
        health, [name](const DamageInfo&) { engine::Log::Message("{} dies", name); }));
    health->reviveEvent().AddListener(Corvo::Common::Utility::SecureEvent<>::Listener(health, [name, health] {
        engine::Log::Message("{} is revived ({:.0f} / {:.0f})", name, health->currentHealth(),
                             health->maxHealth());
    }));
    behaviours.push_back(health);
    behaviours.push_back(hero.AddComponent<Actor_SafeGroundDetection>());

    auto* teleport = hero.AddComponent<Actor_Teleport>();
    engine::GameObject* beacon = engine::GameObject::Create(name + " Beacon");
    beacon->transform().SetParent(&hero.transform(), false);
    teleport->SetTeleportBeacon(beacon);
    // The listener keeps the object's pointer and reads the transform when the event fires, so the
    // log gives the place and facing at the end of the teleport, not those at set-up.
    engine::GameObject* heroObject = &hero;
    teleport->teleportEndEvent().AddListener(
        Corvo::Common::Utility::SecureEvent<>::Listener(teleport, [name, heroObject] {
            engine::Log::Message("{} is teleported to {}, facing {:.0f} degrees", name,
                                 Where(heroObject->transform().position()),
                                 heroObject->transform().eulerAngles().y);
        }));
    behaviours.push_back(teleport);
    // Comes last, which leaves the list in the order health, safe ground, teleport, death reset.
    behaviours.push_back(hero.AddComponent<Actor_DeathReset>());
}

}  // namespace veyran::content
