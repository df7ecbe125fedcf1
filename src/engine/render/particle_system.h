#pragma once

#include <memory>

#include "engine/render/mesh_filter.h"
#include "engine/scene/component.h"

namespace engine {

// A particle emitter, as data: nothing is drawn. Playing starts (or restarts) an emission, stopping
// ends it; tests and the runner read back whether it plays and how often it was started.
class ParticleSystem final : public Component {
public:
    void Play() {
        playing_ = true;
        ++playCount_;
    }
    void Stop() { playing_ = false; }

    bool isPlaying() const { return playing_; }
    int playCount() const { return playCount_; }  // Play calls taken
    // Scales the authored emission rate (1: as authored); what an effect asks for, read back.
    float emissionRateMultiplier() const { return emissionRateMultiplier_; }
    void SetEmissionRateMultiplier(float multiplier) { emissionRateMultiplier_ = multiplier; }

    // Emission, as a meter or a level drives it.
    bool emissionEnabled() const { return emissionEnabled_; }  // off: a playing system emits nothing
    void SetEmissionEnabled(bool enabled) { emissionEnabled_ = enabled; }
    float rateOverTimeMultiplier() const { return rateOverTimeMultiplier_; }  // particles per second
    void SetRateOverTimeMultiplier(float rate) { rateOverTimeMultiplier_ = rate; }
    float shapeRadius() const { return shapeRadius_; }  // metres: the emitter shape's radius
    void SetShapeRadius(float radius) { shapeRadius_ = radius; }
    // The emitter shape as a mesh, in the system's local space (none: the radius shape).
    const std::shared_ptr<Mesh>& shapeMesh() const { return shapeMesh_; }
    void SetShapeMesh(std::shared_ptr<Mesh> mesh) { shapeMesh_ = std::move(mesh); }
    // Scales how long each new particle lives (1: as authored).
    float startLifetimeMultiplier() const { return startLifetimeMultiplier_; }
    void SetStartLifetimeMultiplier(float multiplier) { startLifetimeMultiplier_ = multiplier; }

private:
    bool playing_ = false;
    float emissionRateMultiplier_ = 1;
    int playCount_ = 0;
    bool emissionEnabled_ = true;
    float rateOverTimeMultiplier_ = 10;
    float shapeRadius_ = 1;
    std::shared_ptr<Mesh> shapeMesh_;
    float startLifetimeMultiplier_ = 1;
};

}  // namespace engine
