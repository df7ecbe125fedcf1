#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/core/log.h"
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
    };

    const Parameter* Find(std::string_view name, AnimatorParameterType type) const;
    Parameter* FindOrAdd(std::string_view name, AnimatorParameterType type);  // none on a kind clash
    bool CheckLayer(int layer, const char* operation) const;
    void TakeLayers();

    std::vector<Parameter> parameters_;  // in the order first written
    std::vector<Layer> layers_;          // never empty
    Ref<RuntimeAnimatorController> controller_;
    mutable LogOnce wrongKind_;  // per parameter: a driver may write the clash every frame
    mutable LogOnce badLayer_;   // per index
};

const char* ToString(AnimatorParameterType type);

}  // namespace engine
