#pragma once

#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/scene/component.h"

class Miniboss;

// The regional boss's voice and attack sounds: one one-shot audio event per boss event, each with
// its own chance, played where this component stands.
class Miniboss_VO : public engine::Component {
public:
    // ---- Listeners (one per boss event) -----------------------------------------------------------
    void StartWindupAttackReceived() { PlayEventOneShot(_punchWindupEvent, _punchWindupProbability); }
    void StartPunchAttackReceived() { PlayEventOneShot(_punchEvent, _punchProbability); }
    void StartRainAttackReceived() { PlayEventOneShot(_rainEvent, _rainProbability); }
    void StartRoarAttackReceived() { PlayEventOneShot(_roarEvent, _roarProbability); }
    void StartRoarWindupReceived() { PlayEventOneShot(_roarWindupEvent, _roarWindupProbability); }

    // An empty path plays nothing; otherwise the chance decides (the enemies' voice rule).
    void PlayEventOneShot(std::string_view path, float probability);
    static bool ProbabilityCheck(float probability);

    // ---- Authoring (audio event paths, chances in 0..1) -------------------------------------------
    engine::Ref<Miniboss> _miniboss;  // none: the voice hears nothing
    std::string _punchWindupEvent;
    float _punchWindupProbability = 1;
    std::string _punchEvent;
    float _punchProbability = 1;
    std::string _rainEvent;
    float _rainProbability = 1;
    std::string _roarWindupEvent;
    float _roarWindupProbability = 1;
    std::string _roarEvent;
    float _roarProbability = 1;

private:
    void Start() override;      // subscribes to its boss
    void OnDisable() override;  // and lets go of it
};
