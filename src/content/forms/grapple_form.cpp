#include "content/forms/grapple_form.h"

#include <string>

#include "engine/core/curve.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/game_object.h"
#include "player/traversal/actor_grapple.h"

namespace veyran::content {

Actor_Grapple* BuildGrapple(engine::GameObject& object) {
    auto* grapple = object.AddComponent<Actor_Grapple>();
    grapple->SetDistances(kGrappleMinDistance, kGrappleMaxDistance);
    grapple->SetSpeed(kGrappleSpeed);
    // The flight starts at 60% of its speed, is at full speed a quarter of the way and stays there.
    grapple->SetSpeedCurve(engine::AnimationCurve({{0, 0.6f, 0, 0}, {0.25f, 1, 0, 0}, {1, 1, 0, 0}}));
    // The arc: a kick upward at the start (a third of the bump speed) that is gone by mid-flight.
    grapple->SetBumpOutCurve(engine::AnimationCurve({{0, 0.35f, 0, 0}, {0.5f, 0, 0, 0}, {1, 0, 0, 0}}));
    engine::GameObject* hand = engine::GameObject::Create(object.name() + " Hand");
    hand->transform().SetParent(&object.transform(), false);
    hand->transform().SetLocalPosition({0.3f, 1.4f, 0.3f});
    grapple->SetHand(&hand->transform());
    engine::GameObject* line = engine::GameObject::Create(object.name() + " Line");
    line->transform().SetParent(&object.transform(), false);
    grapple->SetLine(line->AddComponent<engine::LineRenderer>());
    return grapple;
}

}  // namespace veyran::content
