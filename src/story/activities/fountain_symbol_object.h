#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "story/interaction/interactable.h"

// A rotating symbol block of the fountain: one face of several shows at a time, the block turning
// smoothly to it. Using it turns it on by one face. Reaching the right face fires the right-face
// triggers; leaving it fires the wrong-face ones (only then: a turn between two wrong faces fires
// nothing). It starts on a random face from 1 to 3, so never on face 0.
//
// A block with fewer than four faces, without the object it turns, or whose right face is none of its
// faces is refused with one error when it starts, and does nothing when used.
class FountainSymbolObject : public Interactable {
public:
    static constexpr int kMinimumFaces = 4;

    // ---- Operations -------------------------------------------------------------------------------
    void Interact(Actor* actor) override;  // the base, RotateRight, then the interacted triggers
    void ChangeSymbol() { RotateRight(); }
    void RotateRight();               // on to the next face (after the last: face 0)
    void RotateLeft();                // back to the previous face; nothing in the game calls it, wiring may
    void SetRotation(int32_t index);  // shows face `index` and judges it

    // ---- Queries ----------------------------------------------------------------------------------
    int32_t targetedIndex() const { return _targetedIndex; }  // the face shown
    bool correct() const { return _correct; }                 // the right face is shown
    const engine::Vector3& targetAngle() const { return _targetAngle; }
    bool authored() const { return _authored; }  // passed its start's checks

    // ---- Authoring --------------------------------------------------------------------------------
    void SetObjectToRotate(engine::GameObject* object) { _objectToRotate = object; }
    void SetRotationAngles(std::vector<engine::Vector3> angles) { _rotationAngles = std::move(angles); }
    void SetRotationSpeed(float speed) { _rotationSpeed = speed; }
    void SetCorrectIndex(int32_t index) { _correctIndex = index; }
    void SetCorrectSymbolShownTrigger(Corvo::Common::GameEvents::GameEventTriggerList triggers) {
        _correctSymbolShownTrigger = std::move(triggers);
    }
    void SetIncorrectSymbolShownTrigger(Corvo::Common::GameEvents::GameEventTriggerList triggers) {
        _incorrectSymbolShownTrigger = std::move(triggers);
    }
    void SetInteractedTriggers(Corvo::Common::GameEvents::GameEventTriggerList triggers) {
        _interactedTriggers = std::move(triggers);
    }
    void SetCorrectSymbol(Corvo::Common::GameEvents::GameEventTrigger trigger) { _correctSymbol = trigger; }
    void SetIncorrectSymbol(Corvo::Common::GameEvents::GameEventTrigger trigger) {
        _incorrectSymbol = trigger;
    }

private:
    void Start() override;
    void Update() override;
    bool CheckAuthoring();  // one error naming what is missing; false when refused

    engine::Ref<engine::GameObject> _objectToRotate;
    std::vector<engine::Vector3> _rotationAngles;  // Euler degrees, one per face
    float _rotationSpeed = 5;                      // slerp factor per second
    Corvo::Common::GameEvents::GameEventTriggerList _correctSymbolShownTrigger;    // each on its own
    Corvo::Common::GameEvents::GameEventTriggerList _incorrectSymbolShownTrigger;  // each on its own
    Corvo::Common::GameEvents::GameEventTriggerList _interactedTriggers;
    Corvo::Common::GameEvents::GameEventTrigger _correctSymbol;
    Corvo::Common::GameEvents::GameEventTrigger _incorrectSymbol;
    engine::Vector3 _targetAngle{0, 0, 0};
    int32_t _targetedIndex = 0;
    int32_t _correctIndex = 0;
    bool _correct = false;
    bool _authored = false;
};

// Marks the part of a fountain block that turns; it does nothing of its own.
class FountainSymbolRotateObject : public engine::Component {};
