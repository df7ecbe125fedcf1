/*
 * Eases one player's lens distortion and writes it, together with the brightness exposure, into
 * the post-processing profiles. The frame update computes the amount and writes the exposure
 * straight away, but the distortion waits for the pre-render event, since with shared profiles the
 * last write before a draw decides what that camera shows. The rig must have its render events
 * when references are assigned, or no listener is added and the distortion does not reach the
 * profiles.
 */
#include "player/camera/actor_image_effects.h"

#include <algorithm>

#include "engine/runtime/time.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/camera/actor_camera2.h"
#include "player/camera/camera_render_events.h"
#include "player/movement/actor_zipwing_movement_control.h"
#include "player/multiplayer/multiplayer.h"
#include "story/conversations/actor_conversation.h"
#include "ui/options/settings.h"

namespace {

// Turns the raw pointers into handles, which the write loops test for null before use.
std::vector<engine::Ref<engine::PostProcessProfile>> Handles(
    const std::vector<engine::PostProcessProfile*>& profiles) {
    return {profiles.begin(), profiles.end()};
}

void WriteExposure(const std::vector<engine::Ref<engine::PostProcessProfile>>& profiles, float exposure) {
    // Profiles without colour grading are passed over, so a list may mix both kinds.
    for (const engine::Ref<engine::PostProcessProfile>& ref : profiles)
        if (engine::PostProcessProfile* profile = ref.Get())
            if (auto* grading = profile->GetSetting<engine::ColorGrading>()) grading->postExposure = exposure;
}

}  // namespace

void Actor_ImageEffects::SetProfiles(std::vector<engine::PostProcessProfile*> profiles) {
    _profiles = Handles(profiles);
}

void Actor_ImageEffects::SetVoidProfiles(std::vector<engine::PostProcessProfile*> profiles) {
    _voidProfiles = Handles(profiles);
}

void Actor_ImageEffects::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
}

void Actor_ImageEffects::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _zipwingMovementControl = GetBehaviour<Actor_ZipwingMovementControl>();
    _camera = GetBehaviour<Actor_Camera2>();
    _conversation = GetBehaviour<Actor_Conversation>();
    _player = GetBehaviour<Actor_Player>();
    if (const Actor_Camera2* rig = _camera.Get())
        if (CameraRenderEvents* events = rig->cameraRenderEvents())
            events->preRenderEvent().AddListener(this, &Actor_ImageEffects::PreRenderReceived);
}

bool Actor_ImageEffects::LensDistortionActive() const {
    const Actor_ZipwingMovementControl* control = _zipwingMovementControl.Get();
    const Actor_Conversation* conversation = _conversation.Get();
    // A missing speed form control means no distortion, while a missing conversation behaviour
    // counts as gameplay running.
    return control && control->superSpeedSpeed() > kSuperSpeedThreshold &&
           !(conversation && conversation->gameplayStopped());
}

void Actor_ImageEffects::UpdateBehaviour() {
    ActorBehaviour::UpdateBehaviour();
    const bool active = LensDistortionActive();
    const float target = active ? kActiveDistortion : 0;
    const float rate = active ? kActiveRate : kRestRate;
    // The step is a share of the remaining gap. At 0.02 s the active rate gives a share of 0.4, so
    // the amount goes from 0 to -12 and then to -19.2. The clamp makes frames longer than 0.05 s
    // land on the target instead of overshooting it.
    _lensDistortion += (target - _lensDistortion) * std::clamp(engine::Time::deltaTime() * rate, 0.0f, 1.0f);

    // Applied as read, then clamped: an option outside the range shows for this one frame.
    const int brightness = Settings::brightness();
    WriteExposure(_profiles, Settings::BrightnessExposure(brightness, -0.75f, 1));
    WriteExposure(_voidProfiles, Settings::BrightnessExposure(brightness, -0.25f, 0.5f));
    Settings::SetBrightness(std::clamp(brightness, kMinBrightness, kMaxBrightness));
}

void Actor_ImageEffects::PreRenderReceived() {
    const std::vector<engine::Ref<Actor>>& players = Actor_Player::players();
    // The size test guards players[1] below, as the mode alone does not prove that a second player
    // is in the list.
    if (Multiplayer::multiplayer() && players.size() >= 2) {
        const Actor_Player* player = _player.Get();
        if (!player) return;
        // This relies on the lead player being the first entry of the list.
        const Actor* source = (player->isLeadPlayer() ? players[1] : players[0]).Get();
        const Actor_ImageEffects* effects = source ? source->GetBehaviour<Actor_ImageEffects>() : nullptr;
        // Returning here leaves the profiles with whatever distortion was written last.
        if (!effects) return;
        WriteLensDistortion(effects->lensDistortion());
        return;
    }
    WriteLensDistortion(_lensDistortion);
}

void Actor_ImageEffects::WriteLensDistortion(float intensity) {
    // Both lists get the same amount, so the distortion does not depend on which world's profile
    // is showing.
    for (const auto* list : {&_profiles, &_voidProfiles})
        for (const engine::Ref<engine::PostProcessProfile>& ref : *list)
            if (engine::PostProcessProfile* profile = ref.Get())
                if (auto* distortion = profile->GetSetting<engine::LensDistortion>())
                    distortion->intensity = intensity;
}
