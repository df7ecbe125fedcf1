#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator_controller.h"
#include "engine/scene/game_object.h"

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
    if (const RuntimeAnimatorController* controller = controller_.Get())
        for (const AnimatorControllerLayer& layer : controller->layers())
            layers_.push_back({layer.name, std::clamp(layer.defaultWeight, 0.0f, 1.0f)});
    if (layers_.empty()) layers_.push_back({"Base Layer", 1});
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
    static const std::string none;
    return CheckLayer(layer, "GetLayerName") ? layers_[static_cast<size_t>(layer)].name : none;
}

float Animator::GetLayerWeight(int layer) const {
    return CheckLayer(layer, "GetLayerWeight") ? layers_[static_cast<size_t>(layer)].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (!CheckLayer(layer, "SetLayerWeight")) return;
    Layer& target = layers_[static_cast<size_t>(layer)];
    if (std::isnan(weight)) {
        Log::Error("Animator on \"{}\": layer \"{}\" is refused a weight of NaN; it keeps {}.",
                   gameObject().name(), target.name, target.weight);
        return;
    }
    target.weight = std::clamp(weight, 0.0f, 1.0f);
}

}  // namespace engine
