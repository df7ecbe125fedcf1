/*
 * Moves the play heads of an animator's layers over their clips, sends the events passed to
 * receivers on the same object, and keeps typed parameters and bone poses. Play finds a state's
 * clip through the controller and Begin resets the layer; Advance scales the time and takes the
 * layers in index order through AdvanceLayer, which hands each span covered to Raise, and Raise
 * hands single events to Dispatch. Handlers and hooks may call back into the animator, so a
 * layer's new state is written before they run, and its `play` number tells whether it was
 * restarted meanwhile.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animation_event_receiver.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/detail/animation_service.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace engine {

const char* ToString(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "real";
        case AnimatorParameterType::Int:
            return "integer";
        case AnimatorParameterType::Bool:
            return "flag";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "unknown";
}

Animator::Animator() {
    TakeLayers();
}

Animator::~Animator() = default;

void Animator::OnEnable() {
    Runtime::Current().Get<AnimationService>().Add(*this);
}

void Animator::OnDisable() {
    Runtime::Current().Get<AnimationService>().Remove(*this);
}

// ---- Parameters ------------------------------------------------------------------------------------

const Animator::Parameter* Animator::Find(std::string_view name, AnimatorParameterType type) const {
    for (size_t i = 0; i < parameters_.size(); ++i) {
        const Parameter& parameter = parameters_[i];
        if (parameter.name != name) continue;
        if (parameter.type == type) return &parameter;
        wrongKind_.For(static_cast<int64_t>(i))
            .Error("Animator on \"{}\": the parameter \"{}\" is a {}, not a {}; it is read as 0.",
                   gameObject().name(), name, ToString(parameter.type), ToString(type));
        return nullptr;
    }
    return nullptr;
}

// Backs the setters: the first write of a name declares it with the setter's kind. The pointer
// holds until the next new name, since appending may move the vector, so callers write through it
// at once.
Animator::Parameter* Animator::FindOrAdd(std::string_view name, AnimatorParameterType type) {
    for (size_t i = 0; i < parameters_.size(); ++i) {
        Parameter& parameter = parameters_[i];
        if (parameter.name != name) continue;
        if (parameter.type == type) return &parameter;
        wrongKind_.For(static_cast<int64_t>(i))
            .Error("Animator on \"{}\": the parameter \"{}\" is a {}, not a {}; it is left unchanged.",
                   gameObject().name(), name, ToString(parameter.type), ToString(type));
        return nullptr;
    }
    Parameter& added = parameters_.emplace_back();
    added.name = name;
    added.type = type;
    return &added;
}

void Animator::SetFloat(std::string_view name, float value) {
    // Checked before FindOrAdd, so a refused value does not declare the name either.
    if (!std::isfinite(value)) {
        Log::Error("Animator on \"{}\": the real parameter \"{}\" is refused the value {}; it keeps {}.",
                   gameObject().name(), name, value, GetFloat(name));
        return;
    }
    if (Parameter* parameter = FindOrAdd(name, AnimatorParameterType::Float)) parameter->real = value;
}

float Animator::GetFloat(std::string_view name) const {
    const Parameter* parameter = Find(name, AnimatorParameterType::Float);
    return parameter ? parameter->real : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (Parameter* parameter = FindOrAdd(name, AnimatorParameterType::Int)) parameter->integer = value;
}

int Animator::GetInteger(std::string_view name) const {
    const Parameter* parameter = Find(name, AnimatorParameterType::Int);
    return parameter ? parameter->integer : 0;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Parameter* parameter = FindOrAdd(name, AnimatorParameterType::Bool)) parameter->flag = value;
}

bool Animator::GetBool(std::string_view name) const {
    const Parameter* parameter = Find(name, AnimatorParameterType::Bool);
    return parameter && parameter->flag;
}

void Animator::SetTrigger(std::string_view name) {
    if (Parameter* parameter = FindOrAdd(name, AnimatorParameterType::Trigger)) parameter->flag = true;
}

// Resetting a name not yet written declares it, as a trigger that is not set.
void Animator::ResetTrigger(std::string_view name) {
    if (Parameter* parameter = FindOrAdd(name, AnimatorParameterType::Trigger)) parameter->flag = false;
}

bool Animator::GetTrigger(std::string_view name) const {
    const Parameter* parameter = Find(name, AnimatorParameterType::Trigger);
    return parameter && parameter->flag;
}

bool Animator::HasParameter(std::string_view name, AnimatorParameterType type) const {
    return std::any_of(parameters_.begin(), parameters_.end(),
                       [&](const Parameter& p) { return p.name == name && p.type == type; });
}

// ---- Controller and layers -------------------------------------------------------------------------

void Animator::SetRuntimeAnimatorController(RuntimeAnimatorController* controller) {
    controller_ = controller;
    TakeLayers();
}

void Animator::TakeLayers() {
    layers_.clear();
    auto add = [this](const std::string& name, float weight) {
        Layer& layer = layers_.emplace_back();
        layer.name = name;
        layer.weight = std::clamp(weight, 0.0f, 1.0f);
        // `plays_` runs on across controllers, so a new layer gets a number no old one had: if the
        // last number given was 3, the next layer gets 4, and a Dispatch begun under 3 sees the
        // difference and stops.
        layer.play = ++plays_;
    };
    if (const RuntimeAnimatorController* controller = controller_.Get())
        for (const AnimatorControllerLayer& layer : controller->layers())
            add(layer.name, layer.defaultWeight);
    // Reached without a controller and also with one that has no layers, such as an override
    // controller without a base.
    if (layers_.empty()) add("Base Layer", 1);
    // The indices now stand for other layers, so what was reported about the old ones no longer
    // counts.
    badLayer_.Reset();
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].name == layerName) return static_cast<int>(i);
    return -1;
}

bool Animator::CheckLayer(int layer, const char* operation) const {
    if (layer >= 0 && layer < layerCount()) return true;
    badLayer_.For(layer).Error(
        "Animator on \"{}\": {} was given layer {}, but the animator has {} layer(s); "
        "nothing is done. Look layers up with GetLayerIndex.",
        gameObject().name(), operation, layer, layers_.size());
    return false;
}

const std::string& Animator::GetLayerName(int layer) const {
    // The result is a reference, so a refusal needs a string that outlives the call.
    static const std::string none;
    return CheckLayer(layer, "GetLayerName") ? layers_[static_cast<size_t>(layer)].name : none;
}

float Animator::GetLayerWeight(int layer) const {
    return CheckLayer(layer, "GetLayerWeight") ? layers_[static_cast<size_t>(layer)].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (!CheckLayer(layer, "SetLayerWeight")) return;
    Layer& target = layers_[static_cast<size_t>(layer)];
    // std::clamp would let NaN through, since comparisons with it are false; an infinity is
    // clamped, plus infinity to 1.
    if (std::isnan(weight)) {
        Log::Error("Animator on \"{}\": layer \"{}\" is refused a weight of NaN; it keeps {}.",
                   gameObject().name(), target.name, target.weight);
        return;
    }
    target.weight = std::clamp(weight, 0.0f, 1.0f);
}

// ---- Playback --------------------------------------------------------------------------------------

void Animator::SetSpeed(float speed) {
    if (!std::isfinite(speed) || speed < 0) {
        Log::Error(
            "Animator on \"{}\": a speed of {} is refused; clips play forward at a finite speed, so it "
            "stays {}.",
            gameObject().name(), speed, speed_);
        return;
    }
    speed_ = speed;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (!CheckLayer(layer, "Play")) return;
    const RuntimeAnimatorController* controller = controller_.Get();
    const AnimatorState* state = controller ? controller->FindState(layer, stateName) : nullptr;
    if (!state) {
        Log::Error("Animator on \"{}\": layer \"{}\" has no state \"{}\"{}; the layer plays on as it was.",
                   gameObject().name(), layers_[static_cast<size_t>(layer)].name, stateName,
                   controller ? "" : " (the animator has no controller)");
        return;
    }
    // The slot is resolved at each Play and the layer keeps the clip found, so changing the slot's
    // clip later takes effect at the next Play.
    AnimationClip* clip = controller->GetClip(state->slot);
    // The layer is fully started before the hooks run, so a hook sees the new state and may call
    // Play itself.
    Begin(layers_[static_cast<size_t>(layer)], state->name, clip, normalizedTime);
    if (state->hooks.empty()) return;
    // A hook may change the controller under the state: walk a copy.
    const std::vector<std::shared_ptr<AnimatorStateHook>> hooks = state->hooks;
    const float length = clip ? clip->length() : 0.0f;
    for (const std::shared_ptr<AnimatorStateHook>& hook : hooks) {
        hook->OnStateEnter(*this, layer, length);
        if (IsDestroyed()) return;
    }
}

void Animator::Play(AnimationClip& clip, int layer) {
    if (!CheckLayer(layer, "Play")) return;
    Begin(layers_[static_cast<size_t>(layer)], clip.name(), &clip, 0);
}

// Shared by both Play overloads. The start is held to 0..1 of the clip: 0.5 of a 2 s clip puts the
// head at 1 s. `atStart` lets the first step raise an event at exactly that time, and the new
// `play` number ends a pass still raising events for the former play.
void Animator::Begin(Layer& layer, std::string_view state, AnimationClip* clip, float normalizedTime) {
    if (!(normalizedTime >= 0)) normalizedTime = 0;  // NaN too
    layer.state = state;
    layer.clip = clip;
    layer.loops = 0;
    layer.time = clip ? std::min(normalizedTime, 1.0f) * clip->length() : 0;
    layer.playing = clip != nullptr;
    layer.atStart = true;
    layer.play = ++plays_;
}

void Animator::Advance(float seconds) {
    const float step = seconds * speed_;
    // Written as a negation so that a NaN step is turned away along with zero and negative ones.
    if (!(step > 0) || IsDestroyed() || !isActiveAndEnabled()) return;
    // The size is read anew each round, since a handler may install a controller with fewer
    // layers. A higher layer that a handler starts during this loop already moves in the same
    // step.
    for (size_t i = 0; i < layers_.size(); ++i) {
        AdvanceLayer(i, step);
        if (IsDestroyed() || !isActiveAndEnabled()) return;
    }
}

// `layer` refers into `layers_`, which a handler may rebuild. It is therefore written before Raise
// and used afterwards only when Raise returned true, which means the layer is still in the same
// play.
void Animator::AdvanceLayer(size_t index, float seconds) {
    Layer& layer = layers_[index];
    if (!layer.playing) return;
    const AnimationClip* clip = layer.clip.Get();
    if (!clip) {  // the clip was unloaded while it played
        layer.playing = false;
        return;
    }
    const float length = clip->length();
    float from = layer.time;
    float to = from + seconds;
    bool fromIncluded = layer.atStart;
    layer.atStart = false;
    // A looping clip of length 0 must take this branch: the loop below subtracts the length each
    // round and would not end.
    if (!clip->isLooping() || length <= 0) {
        to = std::min(to, length);
        layer.time = to;
        // Settled before Raise, so a handler called at the clip's end finds the layer stopped, and
        // a Play it makes is not overwritten.
        layer.playing = to < length;
        Raise(index, *clip, from, to, fromIncluded);
        return;
    }
    // Each whole pass raises the rest of its events before the next one starts at 0.
    while (to >= length) {
        // With length 1, time 0.75 and a step of 1.5, `to` is 2.25: the first pass raises (0.75,
        // 1], the second [0, 1], and the rest after the loop [0, 0.25], with `loops` up by 2. The
        // head is put at 0 first, so handlers of a pass's last events already see the next loop.
        layer.time = 0;
        ++layer.loops;
        if (!Raise(index, *clip, from, length, fromIncluded)) return;
        to -= length;
        from = 0;
        fromIncluded = true;
    }
    // If the step ends exactly on the length, `to` is 0 here and events at time 0 are raised now;
    // `atStart` is already false, so the next step does not repeat them.
    layer.time = to;
    Raise(index, *clip, from, to, fromIncluded);
}

bool Animator::Raise(size_t index, const AnimationClip& clip, float from, float to, bool fromIncluded) {
    const uint32_t play = layers_[index].play;
    for (size_t e = 0; e < clip.events().size(); ++e) {
        const AnimationEvent& animationEvent = clip.events()[e];
        if (animationEvent.time > to) break;
        // Without `fromIncluded` an event at `from` is left out because the step that ended there
        // raised it: (0.75, 1] skips 0.75 and takes 1.
        if (animationEvent.time < from || (animationEvent.time == from && !fromIncluded)) continue;
        if (!(layers_[index].weight > 0)) continue;  // weight may change in a handler
        if (!Dispatch(index, play, animationEvent)) return false;
    }
    return true;
}

bool Animator::Dispatch(size_t index, uint32_t play, const AnimationEvent& animationEvent) {
    // By index: a handler may add components (the list may move) or destroy some (they stay listed,
    // destroyed, until the end of the frame).
    const auto& components = gameObject().components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component* component = components[i].get();
        if (!component || component->IsDestroyed()) continue;
        auto* receiver = dynamic_cast<AnimationEventReceiver*>(component);
        if (!receiver) continue;
        receiver->OnAnimationEvent(animationEvent);
        // Tested after each handler, so once one ends the pass the receivers after it do not get
        // this event. The size test must come before the indexing, as a new controller may have
        // fewer layers.
        if (IsDestroyed() || !isActiveAndEnabled() || index >= layers_.size() || layers_[index].play != play)
            return false;
    }
    return true;
}

const std::string& Animator::GetCurrentStateName(int layer) const {
    static const std::string none;
    return CheckLayer(layer, "GetCurrentStateName") ? layers_[static_cast<size_t>(layer)].state : none;
}

AnimationClip* Animator::GetCurrentClip(int layer) const {
    return CheckLayer(layer, "GetCurrentClip") ? layers_[static_cast<size_t>(layer)].clip.Get() : nullptr;
}

float Animator::GetCurrentStateTime(int layer) const {
    return CheckLayer(layer, "GetCurrentStateTime") ? layers_[static_cast<size_t>(layer)].time : 0.0f;
}

float Animator::GetCurrentNormalizedTime(int layer) const {
    if (!CheckLayer(layer, "GetCurrentNormalizedTime")) return 0;
    const Layer& current = layers_[static_cast<size_t>(layer)];
    const AnimationClip* clip = current.clip.Get();
    if (!clip) return 0;
    // Avoids dividing by 0: such a clip reads as 0 until its one step is made and as 1 afterwards.
    if (clip->length() <= 0) return current.playing ? 0.0f : 1.0f;
    // Two loops done and 0.5 s into a 2 s clip give 2 + 0.25 = 2.25.
    return static_cast<float>(current.loops) + current.time / clip->length();
}

// The clip is tested besides the flag, since an unloaded clip leaves `playing` set until the next
// AdvanceLayer.
bool Animator::IsPlaying(int layer) const {
    return CheckLayer(layer, "IsPlaying") && layers_[static_cast<size_t>(layer)].playing &&
           layers_[static_cast<size_t>(layer)].clip;
}

// ---- Bones -----------------------------------------------------------------------------------------

namespace {
Transform* FindBelow(Transform& transform, std::string_view name) {
    if (transform.gameObject().name() == name) return &transform;
    for (Transform* child : transform.children())
        if (Transform* found = FindBelow(*child, name)) return found;
    return nullptr;
}
}  // namespace

Transform* Animator::FindBone(std::string_view boneName) const {
    return FindBelow(transform(), boneName);
}

// Only records the pose, one entry per bone; the bone itself turns when ApplyBonePoses next runs.
void Animator::SetBonePose(Transform& bone, const Quaternion& localRotation) {
    if (!bone.IsChildOf(transform())) {
        Log::Error("Animator on \"{}\": \"{}\" is not a bone of its model; it is not posed.",
                   gameObject().name(), bone.gameObject().name());
        return;
    }
    for (BonePose& pose : bonePoses_)
        if (pose.bone.Get() == &bone.gameObject()) {
            pose.localRotation = localRotation;
            return;
        }
    bonePoses_.push_back({&bone.gameObject(), localRotation});
}

// Entries whose bone no longer exists stay in the list and are passed over.
void Animator::ApplyBonePoses() {
    for (const BonePose& pose : bonePoses_)
        if (GameObject* bone = pose.bone.Get()) bone->transform().SetLocalRotation(pose.localRotation);
}

}  // namespace engine
