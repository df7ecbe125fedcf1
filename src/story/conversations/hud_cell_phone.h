#pragma once

#include "engine/core/object.h"
#include "ui/hud/hud_element.h"

namespace engine {
class AudioEmitter;
}
namespace Corvo::Lingva {
class LingvaData;
}

// The phone's ring on the HUD: the answer prompt among the lead player's extra controls (his
// device's interact icon and the answer text) and the ringing sound, from the first ring until the
// call is answered.
class HUD_CellPhone : public HUD_Element {
public:
    static constexpr const char* kAnswerAction = "Character.Interact";

    void ShowRinging();
    void HideRinging();
    bool CanDisplay() const override { return _ringActive; }
    bool ringActive() const { return _ringActive; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetRingingEmitter(engine::AudioEmitter* emitter);
    void SetAnswerLingva(Corvo::Lingva::LingvaData* text);

private:
    engine::Ref<engine::AudioEmitter> _ringingEmitter;
    engine::Ref<Corvo::Lingva::LingvaData> _answerLingva;
    bool _ringActive = false;
};
