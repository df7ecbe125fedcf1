/*
 * Shows and hides the prompt and sound of a ringing phone. ShowRinging and HideRinging each look
 * up the lead player's extra controls afresh, so no pointer to them is kept between the calls.
 * Both tolerate a missing HUD or emitter, and _ringActive drives CanDisplay.
 */
#include "story/conversations/hud_cell_phone.h"

#include "engine/audio/audio_emitter.h"
#include "foundation/localisation/lingva_data.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/input/action_sets.h"
#include "player/input/actor_input.h"
#include "player/input/input_device_data.h"
#include "player/input/input_system_character.h"
#include "ui/hud/hud.h"
#include "ui/hud/hud_extra_controls.h"

namespace {

HUD_ExtraControls* LeadExtraControls() {
    const HUD* hud = HUD::GetHUD(Actor_Player::leadPlayer());
    return hud ? hud->GetElement<HUD_ExtraControls>() : nullptr;
}

}  // namespace

void HUD_CellPhone::SetRingingEmitter(engine::AudioEmitter* emitter) {
    _ringingEmitter = emitter;
}

void HUD_CellPhone::SetAnswerLingva(Corvo::Lingva::LingvaData* text) {
    _answerLingva = text;
}

void HUD_CellPhone::ShowRinging() {
    if (HUD_ExtraControls* controls = LeadExtraControls()) {
        const Actor* lead = Actor_Player::leadPlayer();
        const InputSystem_Character* character =
            lead ? CharacterActions(lead->GetBehaviour<Actor_Input>()) : nullptr;
        const Corvo::Common::Input::InputDeviceData* device =
            character ? character->deviceIndexPair().inputDeviceData.Get() : nullptr;
        // The icon is optional: without a lead player, input character or device, the prompt is
        // still added with its text and a null icon.
        engine::Ref<engine::Sprite> icon = device ? device->GetDeviceButtonIcon(kAnswerAction) : nullptr;
        controls->AddControl(icon.Get(), Corvo::Lingva::LingvaData::ToText(_answerLingva.Get()));
    }
    if (engine::AudioEmitter* ring = _ringingEmitter.Get()) ring->Play();
    // Set even when neither prompt nor sound could be presented, so the flag tells that ringing
    // was requested, not that it is visible or audible.
    _ringActive = true;
}

void HUD_CellPhone::HideRinging() {
    if (HUD_ExtraControls* controls = LeadExtraControls()) controls->ClearControls();
    if (engine::AudioEmitter* ring = _ringingEmitter.Get()) ring->Stop();
    _ringActive = false;
}
