#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "forms/transformation/alien_data.h"
#include "foundation/events/secure_event.h"
#include "player/actor/actor_behaviour.h"

// The root of a form's template: which form it is and the behaviours it brings to the actor that
// takes it on (they live on objects inside the template). Authored data with no behaviour.
class Transformation : public engine::Component {
public:
    AlienData* alienData() const { return _alienData.Get(); }
    const std::vector<engine::Ref<ActorBehaviour>>& behaviours() const { return _behaviours; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetAlienData(AlienData* alienData) { _alienData = alienData; }
    void SetBehaviours(std::vector<engine::Ref<ActorBehaviour>> behaviours) {
        _behaviours = std::move(behaviours);
    }

private:
    engine::Ref<AlienData> _alienData;
    std::vector<engine::Ref<ActorBehaviour>> _behaviours;  // in the order they join the actor
};

// Carries a newly loaded form.
class TransformationEvent : public Corvo::Common::Utility::SecureEvent<Transformation*> {
public:
    TransformationEvent() = default;
};
