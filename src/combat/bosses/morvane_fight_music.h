#pragma once

#include <string>
#include <string_view>

#include "engine/audio/audio_emitter.h"
#include "engine/audio/audio_event_instance.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

class MorvaneFight_FinalFightController;
class MorvaneFight_MorvaneAttack;
class MorvaneFight_MorvaneMover;

// The final fight's music: one event for the whole fight, switched between four phases by the
// fight's own events (each pursuit leg, each platform fight, the stairs, the last fight). After any
// phase event exactly that phase's parameter is 1 and every other parameter the event declares is 0.
class MorvaneFight_Music : public engine::Component {
public:
    static constexpr const char* kFollow = "MorvaneFight_FollowMorvane";
    static constexpr const char* kPlatformFight = "MorvaneFight_PlatformFight";
    static constexpr const char* kStairs = "MorvaneFight_Stairs";
    static constexpr const char* kFinal = "MorvaneFight_Final";

    // ---- Authoring --------------------------------------------------------------------------------
    void SetFightParts(MorvaneFight_MorvaneMover* mover, MorvaneFight_MorvaneAttack* attack,
                       MorvaneFight_FinalFightController* finalFight);
    void SetMusicEvent(engine::AudioEmitter* emitter) { _musicEvent = emitter; }  // names the path

    // ---- Operations -------------------------------------------------------------------------------
    void SetParameter(std::string_view name);  // that phase at 1, every other parameter at 0
    void ResetParameters();

    // ---- Queries ----------------------------------------------------------------------------------
    const engine::AudioEventInstance& eventInstance() const { return _eventInstance; }
    int paramterCount() const { return _paramterCount; }

private:
    void Start() override;      // creates, registers and starts the music; listens to the phases
    void OnDestroy() override;  // deregisters, stops with fade-out, releases
    void FollowReceived() { SetParameter(kFollow); }
    void PlatformFightReceived() { SetParameter(kPlatformFight); }
    void StairsReceived() { SetParameter(kStairs); }
    void FinalReceived() { SetParameter(kFinal); }

    engine::Ref<MorvaneFight_MorvaneMover> _mover;
    engine::Ref<MorvaneFight_MorvaneAttack> _attack;
    engine::Ref<MorvaneFight_FinalFightController> _finalFight;
    engine::Ref<engine::AudioEmitter> _musicEvent;
    std::string _eventPath;  // the path registered under, kept for the deregistration
    engine::AudioEventInstance _eventInstance;
    int _paramterCount = 0;  // the parameters the event declares
};
