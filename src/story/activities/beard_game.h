#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_event_instance.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/prefab.h"
#include "foundation/gameevents/game_event_trigger.h"

namespace Corvo::Common::Input {
class InputDeviceData;
}
namespace Corvo::Lingva {
class LingvaData;
}
namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine

class Actor_Camera2;
class CameraZone;
class GravityFreeze;
class MovementSource;
class RotationSource;

// A scripted scene in which the players grow a beard: each steers a cursor over the screen and
// pours; hairs under the pour grow. Enough growth at a camera station offers the next control, and
// interact moves the camera zone on to the next station; after the third the end triggers run. For
// its whole run the players stand frozen facing yaw 0, the cutscene flag is set, the screen is
// joined and each player's HUD shows the controls. Whether it finishes or is removed midway, it
// gives all of that back.
class BeardGame : public engine::Component {
public:
    static constexpr const char* kTag = "Beard Game";
    static constexpr const char* kMoveIcon = "BeardGame.Move";
    static constexpr const char* kPourIcon = "BeardGame.Pour";
    static constexpr const char* kNextIcon = "BeardGame.Next";
    static constexpr int kStations = 3;
    static constexpr float kCameraSmoothTime = 0.25f;  // seconds
    static constexpr float kCursorSpeed = 0.333f;      // viewport widths per unit of input
    static constexpr float kCursorMin = 0.1f, kCursorMax = 0.9f;
    static constexpr float kPourOffset = 0.1f;  // the pour lands this far below the cursor (viewport)
    static constexpr float kPourRoll = -120, kRestRoll = -14;  // degrees
    static constexpr float kRollRate = 10, kScaleRate = 6;     // per second

    BeardGame();
    ~BeardGame() override;  // out of line: the requests' types are only declared here

    // ---- Queries ----------------------------------------------------------------------------------
    int currentCameraPosition() const { return _currentCameraPosition; }
    float totalGrowthAmount() const { return _totalGrowthAmount; }
    bool nextHUDControlActive() const { return _nextHUDControlActive; }
    bool gameFinished() const { return _gameFinished; }
    bool holdingPlayers() const { return _holding; }  // frozen players, the flag and the joined screen
    const std::vector<engine::Vector3>& cursorPositions() const { return _cursorPositions; }
    const std::vector<engine::Ref<engine::GameObject>>& cursors() const { return _cursors; }
    const std::vector<engine::Vector3>& beardHairScreenPositions() const { return _beardHairScreenPositions; }
    const std::vector<engine::Vector3>& beardHairSizes() const { return _beardHairSizes; }

    // ---- Authoring --------------------------------------------------------------------------------
    std::vector<engine::Ref<engine::GameObject>> _beardHairs;
    engine::Ref<const engine::Prefab> _cursorPrefab;  // a particle system in its children is the pour
    engine::Ref<Corvo::Common::Input::InputDeviceData> _keyboardData;
    engine::Ref<CameraZone> _cameraZone;
    std::vector<engine::Ref<engine::GameObject>> _cameraPositions;  // the stations, in order
    std::vector<engine::Ref<engine::GameObject>> _beardParents;     // part i goes under head joint i
    std::vector<engine::Ref<engine::GameObject>> _headJoints;
    Corvo::Common::GameEvents::GameEventTriggerList _endTriggers;
    engine::Ref<Corvo::Lingva::LingvaData> _moveLingva;
    engine::Ref<Corvo::Lingva::LingvaData> _pourLingva;
    engine::Ref<Corvo::Lingva::LingvaData> _nextLingva;
    std::string _pourEvent;      // may be empty
    std::string _hairGrowEvent;  // may be empty
    float _maxHairSize = 0.0333f;
    float _growLength = 1.125f;        // seconds from nothing to full under a full-strength pour
    float _brushMaxDistance = 0.07f;   // viewport units: farther, no growth
    float _brushMinDistance = 0.04f;   // nearer, full strength
    float _requiredGrowthAmount = 35;  // per station

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool AuthoringFault() const;  // logs the fault; the game then never starts
    void UpdateCursor(size_t index, engine::Camera* camera);
    void Pour(float x, float y);
    void Finish();
    void ReleasePlayers();

    void SetHUDControls(bool includeNextControl);
    void ClearHudControls();
    void EnablePourAudio(bool isPouring, size_t cursorIndex);
    void EnableHairGrowAudio(bool isHairGrowing, size_t cursorIndex);
    void EnableAudio(const std::string& path, engine::AudioEventInstance& instance, bool& playing, bool on,
                     size_t cursorIndex);
    void StopSounds();

    std::vector<engine::Vector3> _beardHairScreenPositions;
    std::vector<engine::Vector3> _beardHairSizes;
    std::vector<engine::Ref<engine::GameObject>> _cursors;
    std::vector<engine::Vector3> _cursorPositions;
    std::vector<float> _cursorRolls;  // each cursor's target roll, degrees
    std::unique_ptr<MovementSource> _movementSource;
    std::unique_ptr<RotationSource> _rotationSource;
    std::unique_ptr<GravityFreeze> _gravityFreeze;
    int _currentCameraPosition = 0;
    engine::Vector3 _cameraVelocity{0, 0, 0};
    float _totalGrowthAmount = 0;
    bool _nextHUDControlActive = false;
    bool _gameFinished = false;
    bool _holding = false;
    engine::Ref<Actor_Camera2> _camera;
    engine::AudioEventInstance _pourSound;
    engine::AudioEventInstance _hairGrowSound;
    bool _pourSoundPlaying = false;
    bool _hairGrowSoundPlaying = false;
};
