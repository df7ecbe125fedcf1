#pragma once

#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "ui/hud/hud_element.h"

class Actor_Conversation;

// A radial clock per running boost (power, luck, health): shown while the boost adds points, filled
// by the share of its time left. The whole widget hides while the HUD's actor is in a conversation
// that stops gameplay.
class HUD_ConsumableClocks : public HUD_Element {
public:
    void AssignActorBehaviours() override;  // the actor's conversation, when it has one
    bool CanDisplay() const override;

    // ---- Authoring --------------------------------------------------------------------------------
    void SetPowerClock(engine::GameObject* object, engine::Image* image) {
        _powerObject = object;
        _powerImage = image;
    }
    void SetLuckClock(engine::GameObject* object, engine::Image* image) {
        _luckObject = object;
        _luckImage = image;
    }
    void SetHealthClock(engine::GameObject* object, engine::Image* image) {
        _healthObject = object;
        _healthImage = image;
    }

protected:
    void Update() override;

private:
    engine::Ref<engine::GameObject> _powerObject;
    engine::Ref<engine::GameObject> _luckObject;
    engine::Ref<engine::GameObject> _healthObject;
    engine::Ref<engine::Image> _powerImage;
    engine::Ref<engine::Image> _luckImage;
    engine::Ref<engine::Image> _healthImage;
    engine::Ref<Actor_Conversation> _conversation;
};
