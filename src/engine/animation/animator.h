#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace engine {

enum class AnimatorParameterType : uint8_t { Float, Int, Bool, Trigger };

// The skeletal animation controller of an animated model. Its object is the model: what follows
// the animated pose (rather than the physics body) reads this component's transform.
//
// Parameters are named values of four kinds; a name takes its kind from the first write, and a
// write or read of another kind is logged and changes nothing (the read gives 0 or false). A name
// never written reads as 0 or false. There are no transitions here, so nothing consumes a trigger:
// a set trigger stays set until ResetTrigger clears it, for a test to read back.
//
// Layers come from the installed controller (layer 0 is the base layer); without a controller the
// animator has the base layer alone, "Base Layer" at weight 1.
//
// Playback: each layer plays one state (by name, from the controller) or one clip. While enabled on
// an active object the runtime advances it once a frame, after the per-frame calls and before the
// late calls, by the frame's game time times `speed`; Advance does the same by hand. As the play
// head moves over an event's time the event goes to every AnimationEventReceiver on this object:
// the start of a play and of each loop counts as moving over time 0, and a clip's end as moving
// over its length, so each event is raised once per pass, however the frames fall. A step that
// does not move the play head (speed 0, a time scale of 0) raises nothing. A layer at weight 0
// plays on but raises nothing. A clip that does not loop stops at its end and stays there.
class Animator : public Component {
public:
    Animator();
    ~Animator() override;

    // ---- Parameters -------------------------------------------------------------------------------
    void SetFloat(std::string_view name, float value);  // a non-finite value is logged and refused
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetTrigger(std::string_view name) const;  // set and not yet reset
    bool HasParameter(std::string_view name, AnimatorParameterType type) const;

    // ---- Controller -------------------------------------------------------------------------------
    // Installing a controller (none included) takes its layers at their default weights and stops
    // every layer; the parameters are kept.
    RuntimeAnimatorController* runtimeAnimatorController() const { return controller_.Get(); }
    void SetRuntimeAnimatorController(RuntimeAnimatorController* controller);

    // ---- Layers -----------------------------------------------------------------------------------
    int layerCount() const { return static_cast<int>(layers_.size()); }
    int GetLayerIndex(std::string_view layerName) const;  // -1 when there is no such layer
    const std::string& GetLayerName(int layer) const;     // empty, logged, for a bad index
    float GetLayerWeight(int layer) const;                // 0, logged, for a bad index
    void SetLayerWeight(int layer, float weight);         // clamped to [0, 1]; bad index or NaN logged

    // ---- Playback ---------------------------------------------------------------------------------
    float speed() const { return speed_; }  // multiplies the time the play heads move; 1 at start
    void SetSpeed(float speed);             // finite and not negative, else logged and refused
    // Starts the named state of the layer at `normalizedTime` (0..1 of its clip; events before it
    // are skipped), again from there if it already plays. An unknown state is logged and the layer
    // plays on. A state whose slot holds no clip is current but plays nothing. The state's hooks
    // are told once it has started.
    void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0);
    void Play(AnimationClip& clip, int layer = 0);  // plays the clip itself; the state takes its name
    void Advance(float seconds);                    // every layer, by seconds x speed; nothing while disabled
    const std::string& GetCurrentStateName(int layer) const;  // empty before any play
    AnimationClip* GetCurrentClip(int layer) const;           // none when nothing plays
    float GetCurrentStateTime(int layer) const;               // seconds into the current loop of the clip
    // Passes through the clip so far: 0.5 halfway through the first, 2.25 a quarter into the third.
    float GetCurrentNormalizedTime(int layer) const;
    bool IsPlaying(int layer) const;  // a clip plays and has not reached its end

    // ---- Bones ------------------------------------------------------------------------------------
    // The transform named `boneName` at or below this object (depth first, first found); none
    // when there is no such bone.
    Transform* FindBone(std::string_view boneName) const;
    // The local rotation the animation gives a bone of this model. Every frame, before the late
    // calls, each posed bone is put back into its pose (while paused too), so what a late call
    // writes over the pose (a head turned toward a point) lasts one frame and never builds up.
    // A bone that is not at or below this object is logged and not posed; posing it again
    // replaces its pose. Bones left unposed keep whatever was written to them.
    void SetBonePose(Transform& bone, const Quaternion& localRotation);
    void ApplyBonePoses();  // the animation service's per-frame step; by hand in tests

private:
    struct Parameter {
        std::string name;
        AnimatorParameterType type = AnimatorParameterType::Float;
        float real = 0;
        int integer = 0;
        bool flag = false;  // bools and triggers
    };
    struct Layer {
        std::string name;
        float weight = 0;
        std::string state;        // current state; empty before any play
        Ref<AnimationClip> clip;  // empty: the state plays nothing
        float time = 0;           // seconds into the current loop
        int loops = 0;            // loops completed
        bool playing = false;
        bool atStart = false;  // the next step raises events at `time` itself
        uint32_t play = 0;     // which play this is (see plays_)
    };

    void OnEnable() override;
    void OnDisable() override;

    const Parameter* Find(std::string_view name, AnimatorParameterType type) const;
    Parameter* FindOrAdd(std::string_view name, AnimatorParameterType type);  // none on a kind clash
    bool CheckLayer(int layer, const char* operation) const;
    void TakeLayers();
    void Begin(Layer& layer, std::string_view state, AnimationClip* clip, float normalizedTime);
    void AdvanceLayer(size_t index, float seconds);
    // Raises the clip's events in (from, to], or [from, to] when `fromIncluded`. False when the pass
    // ended (this animator destroyed or disabled, or the layer played anew) during a handler.
    bool Raise(size_t index, const AnimationClip& clip, float from, float to, bool fromIncluded);
    bool Dispatch(size_t index, uint32_t play, const AnimationEvent& animationEvent);

    struct BonePose {
        Ref<GameObject> bone;
        Quaternion localRotation;
    };

    std::vector<Parameter> parameters_;  // in the order first written
    std::vector<BonePose> bonePoses_;    // in the order first posed
    std::vector<Layer> layers_;          // never empty
    Ref<RuntimeAnimatorController> controller_;
    float speed_ = 1;
    uint32_t plays_ = 0;         // plays begun, layers taken included: a handler's Play ends the old pass
    mutable LogOnce wrongKind_;  // per parameter: a driver may write the clash every frame
    mutable LogOnce badLayer_;   // per index
};

const char* ToString(AnimatorParameterType type);

}  // namespace engine
