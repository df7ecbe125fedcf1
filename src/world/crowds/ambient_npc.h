#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "world/crowds/npc_vo_data.h"

class AlienData;

// A pedestrian body of the crowd. Each time it is switched on it puts on one of its clothing
// materials. It reacts to a player coming near with a line chosen by the player's form, at most
// once per 15 s of silence; no line sounds while any player is in a conversation.
class AmbientNPC : public engine::Component {
public:
    static constexpr float kSilence = 15;            // seconds between attempts
    static constexpr float kTimeSincePlayCap = 100;  // seconds; also the value on every switch-on

    // The reaction to the watching player's current form (idle half the time, and always for the
    // human form); Voltgrit has a line of its own for the lead player and another for the second.
    void PlayIdleSound(const AlienData* alien, bool isLeadPlayer);
    // Restarts the silence, then plays `path` once at the body when it is set and CanPlaySound.
    void PlaySound(const std::string& path);
    static bool CanPlaySound();  // no player is conversing

    // ---- Queries ----------------------------------------------------------------------------------
    bool canPlay() const { return _canPlay; }
    float timeSincePlay() const { return _timeSincePlay; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetVOData(NPCVOData* voData) { _voData = voData; }
    void SetClothing(std::vector<engine::Ref<engine::Renderer>> renderers,
                     std::vector<engine::Ref<engine::Material>> materials) {
        _clothingRenderers = std::move(renderers);
        _clothingMaterials = std::move(materials);
    }

private:
    void OnEnable() override;
    void Start() override { _timeSincePlay = kTimeSincePlayCap; }
    void Update() override;

    engine::Ref<NPCVOData> _voData;
    std::vector<engine::Ref<engine::Renderer>> _clothingRenderers;
    std::vector<engine::Ref<engine::Material>> _clothingMaterials;
    float _timeSincePlay = kTimeSincePlayCap;
    bool _canPlay = true;
};
