/*
 * Builds a trigger volume that logs who enters and leaves it, and the detection box an actor needs
 * to set such volumes off. The gate overrides the enter and leave calls, and in both it runs the
 * base class's part first and then writes its line.
 */
#include "content/sandbox/sandbox_gate.h"

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "foundation/gameevents/actor_trigger_objects.h"
#include "foundation/localisation/lingva_data.h"
#include "player/actor/actor.h"

namespace veyran::content {

void SandboxGate::SetMessage(Corvo::Lingva::LingvaData* message) {
    message_ = message;
}

void SandboxGate::TriggerAction(Actor* actor) {
    TriggerObject::TriggerAction(actor);
    // The actor may be null and is then logged as "(nobody)"; a leave without an actor logs
    // nothing.
    const std::string who = actor ? actor->gameObject().name() : std::string("(nobody)");
    // The text is fetched at each entry, not when the message is set, so it follows a change of
    // language in between.
    engine::Log::Message("Trigger volume \"{}\": {} — {}", gameObject().name(), who,
                         Corvo::Lingva::LingvaData::ToText(message_.Get()));
}

void SandboxGate::ResetAction(Actor* actor) {
    TriggerObject::ResetAction(actor);
    if (actor)
        engine::Log::Message("Trigger volume \"{}\": {} left", gameObject().name(),
                             actor->gameObject().name());
}

SandboxGate* BuildSandboxGate(const engine::Vector3& centre, const engine::Vector3& size) {
    engine::GameObject* object = engine::GameObject::Create("Gate");
    object->SetLayer(engine::LayerMask::NameToLayer("Trigger"));
    object->transform().SetPosition(centre);
    auto* box = object->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize(size);
    auto* gate = object->AddComponent<SandboxGate>();
    gate->SetResettable(true);
    gate->SetMessage(engine::Assets::Find<Corvo::Lingva::LingvaData>("Text/GatePassed"));
    return gate;
}

ActorBehaviour* AddTriggerDetector(engine::GameObject& actorObject) {
    engine::GameObject* boxObject = engine::GameObject::Create(actorObject.name() + " Trigger Box");
    boxObject->transform().SetParent(&actorObject.transform(), false);
    auto* box = boxObject->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({1, 2, 1});
    // Raised by half its height of 2, so the box reaches from the actor's origin to two metres
    // above it.
    box->SetCenter({0, 1, 0});
    auto* detector = actorObject.AddComponent<Actor_TriggerObjects>();
    detector->SetBoxCollider(box);
    return detector;
}

}  // namespace veyran::content
