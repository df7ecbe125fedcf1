#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/render/post_process_profile.h"
#include "player/actor/actor_behaviour.h"

class Actor_Camera2;
class Actor_Conversation;
class Actor_Player;
class Actor_ZipwingMovementControl;

// A player's post-processing. Every frame the brightness option becomes the exposure of the
// profiles (the normal world's and the void zone's, each on its own scale), and the speed form's
// super speed pulls a lens distortion in, which eases back out when it ends. The distortion is
// written into the profiles just before this player's game camera draws. The profiles are shared by
// both players, so in two-player mode each camera writes the other player's distortion: the two
// cameras draw one after the other, and each picture shows the distortion its neighbour caused.
class Actor_ImageEffects : public ActorBehaviour {
public:
    static constexpr float kActiveDistortion = -30;      // intensity pulled toward during super speed
    static constexpr float kActiveRate = 20;             // per game second, toward the active distortion
    static constexpr float kRestRate = 5;                // per game second, back toward 0
    static constexpr float kSuperSpeedThreshold = 0.5f;  // the speed form's throttle above which it bends
    static constexpr int kMinBrightness = 0;
    static constexpr int kMaxBrightness = 10;

    // ---- Queries ----------------------------------------------------------------------------------
    float lensDistortion() const { return _lensDistortion; }  // this player's current amount; 0 at rest
    // The speed form is on, in super speed, and no conversation stops gameplay.
    bool LensDistortionActive() const;

    // ---- Behaviour calls --------------------------------------------------------------------------
    void InitializeBehaviour(Actor* newActor) override;
    // The speed form's control, the rig, the conversation state and the player marker; listens to the
    // rig's game camera before it draws. Runs again after every transformation.
    void AssignActorReferences(Actor* newActor) override;
    // Eases the distortion; writes the exposure from the brightness option, then clamps the option
    // into [0, 10] and writes it back.
    void UpdateBehaviour() override;

    // ---- Authoring --------------------------------------------------------------------------------
    void SetProfiles(std::vector<engine::PostProcessProfile*> profiles);      // the normal world's
    void SetVoidProfiles(std::vector<engine::PostProcessProfile*> profiles);  // the void zone's

private:
    void PreRenderReceived();  // just before this player's game camera draws
    void WriteLensDistortion(float intensity);

    // Settings.
    std::vector<engine::Ref<engine::PostProcessProfile>> _profiles;
    std::vector<engine::Ref<engine::PostProcessProfile>> _voidProfiles;

    // Siblings; any may be none.
    engine::Ref<Actor_ZipwingMovementControl> _zipwingMovementControl;  // only in the speed form
    engine::Ref<Actor_Conversation> _conversation;
    engine::Ref<Actor_Camera2> _camera;
    engine::Ref<Actor_Player> _player;

    // State.
    float _lensDistortion = 0;  // intensity, -100..100; never reset
};
