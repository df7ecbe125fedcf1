/*
 * Runs a shared screen-space minigame, from taking hold of the players to letting them go. Start
 * validates the authored data, then takes the hold and fills the per-hair and per-player arrays,
 * whose indices the rest of the code relies on. Each frame Update moves the camera zone, projects
 * the hairs into viewport space, lets each cursor steer and pour against those projections, and
 * finally eases the hairs toward their new target sizes. Growth from all cursors goes into one
 * total, which unlocks the next station or, at the last one, Finish. Finish and OnDestroy share
 * the same release steps, which may run twice without harm.
 */
#include "story/activities/beard_game.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/screen.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/transform.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/localisation/lingva_data.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/camera/actor_camera2.h"
#include "player/camera/camera_zone.h"
#include "player/input/action_sets.h"
#include "player/input/actor_input.h"
#include "player/input/input_device_data.h"
#include "player/input/input_system_character.h"
#include "player/movement/actor_movement.h"
#include "player/movement/gravity_freeze.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"
#include "player/multiplayer/multiplayer.h"
#include "story/activities/cutscenes.h"
#include "ui/hud/hud.h"
#include "ui/hud/hud_extra_controls.h"

using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Lingva::LingvaData;

namespace {

// Null for a null player, so callers can pass the result of PlayerAt or an emptied handle straight
// in.
const InputSystem_Character* Actions(const Actor* player) {
    return player ? CharacterActions(player->GetBehaviour<Actor_Input>()) : nullptr;
}

HUD_ExtraControls* ExtraControls(const Actor* player) {
    const HUD* hud = HUD::GetHUD(player);
    return hud ? hud->GetElement<HUD_ExtraControls>() : nullptr;
}

// Cursors are made once in Start, while the player list is read afresh each time. An index past
// its end gives null, and that cursor then gets no input.
Actor* PlayerAt(size_t index) {
    const auto& players = Actor_Player::players();
    return index < players.size() ? players[index].Get() : nullptr;
}

}  // namespace

BeardGame::BeardGame() = default;
BeardGame::~BeardGame() = default;

// ---- Start and frame ------------------------------------------------------------------------------

bool BeardGame::AuthoringFault() const {
    // Only the first fault found is reported. The size test comes first and the scan is capped at
    // the list's length, so a short list is never read past its end. The last test is written as
    // negated comparisons so that NaN fails it too; it also keeps Pour from dividing by zero.
    const char* fault = nullptr;
    if (_cameraPositions.size() < static_cast<size_t>(kStations) ||
        std::any_of(_cameraPositions.begin(),
                    _cameraPositions.begin() + std::min<size_t>(_cameraPositions.size(), kStations),
                    [](const auto& station) { return !station.Get(); }))
        fault = "needs three camera stations";
    else if (!_cameraZone.Get())
        fault = "has no camera zone to move between its stations";
    else if (!_cursorPrefab.Get())
        fault = "has no cursor template";
    else if (_beardParents.size() != _headJoints.size())
        fault = "has beard parts and head joints of different counts";
    else if (!(_brushMaxDistance > _brushMinDistance) || !(_growLength > 0))
        fault = "needs a brush maximum above its minimum and a positive grow length";
    if (!fault) return false;
    engine::Log::Error("BeardGame on \"{}\" {}; the game does not start and nobody is held.",
                       gameObject().name(), fault);
    return true;
}

void BeardGame::Start() {
    // Marking the game finished makes Update return at once. Since _holding is still false,
    // OnDestroy then leaves the HUD, the cutscene flag and the split screen alone.
    if (AuthoringFault()) {
        _gameFinished = true;
        return;
    }
    Cutscenes::SetInCutscene(true);
    if (Multiplayer::multiplayer()) Multiplayer::UnsplitCamera();
    _holding = true;
    // With the screen joined, the first player's camera serves for every cursor and hair
    // projection.
    if (Actor* first = PlayerAt(0)) _camera = first->GetBehaviour<Actor_Camera2>();

    for (size_t i = 0; i < _beardParents.size(); ++i) {
        engine::GameObject* part = _beardParents[i].Get();
        engine::GameObject* joint = _headJoints[i].Get();
        if (part && joint) part->transform().SetParent(&joint->transform());
    }

    const engine::Camera* camera = _camera.Get() ? _camera->camera() : nullptr;
    // Both arrays get an entry even for a missing hair, so index h means the same hair in all
    // three lists.
    for (const auto& handle : _beardHairs) {
        engine::GameObject* hair = handle.Get();
        _beardHairScreenPositions.push_back(camera && hair
                                                ? camera->WorldToViewportPoint(hair->transform().position())
                                                : engine::Vector3(0, 0, 0));
        _beardHairSizes.emplace_back(0, 0, 0);
        if (hair) hair->transform().SetLocalScale({0, 0, 0});
    }

    // One set of requests is shared by every player's mover, so destroying these three objects
    // releases everybody at once.
    _movementSource =
        std::make_unique<MovementSource>(engine::Vector3(0, 0, 0), nullptr, MovementPriorityLevel::Cutscene,
                                         MovementSource::MotionType::Override, kTag);
    _rotationSource = std::make_unique<RotationSource>(0.0f, RotationPriorityLevel::Cutscene, kTag, -1.0f);
    _gravityFreeze = std::make_unique<GravityFreeze>(kTag);

    const auto& players = Actor_Player::players();
    // The cursor entries are added before the mover check, so cursor i belongs to player i even
    // when that player can't be held. Cursors start side by side: player 0 at x 0.5, player 1 at
    // 0.6.
    for (size_t i = 0; i < players.size(); ++i) {
        _cursorPositions.emplace_back(0.5f + 0.1f * static_cast<float>(i), 0.5f, 0);
        _cursorRolls.push_back(kRestRoll);
        _cursors.emplace_back(engine::Instantiate(*_cursorPrefab, {0, 0, 0}, {1, 0, 0, 0}, &transform()));
        Actor* player = players[i].Get();
        Actor_Movement* mover = player ? player->GetBehaviour<Actor_Movement>() : nullptr;
        if (!mover) continue;
        mover->movementGroup().AddMovementSource(_movementSource.get());
        mover->yawRotationGroup().AddRotationSource(_rotationSource.get());
        mover->gravityFreezeGroup().AddGravityFreeze(_gravityFreeze.get());
    }
    SetHUDControls(false);
}

void BeardGame::Update() {
    if (_gameFinished) return;
    if (Multiplayer::multiplayer()) Multiplayer::UnsplitCamera();
    // Rebuilt every frame, so the icons follow a player who changes input device.
    SetHUDControls(_nextHUDControlActive);

    const float dt = engine::Time::deltaTime();
    if (const engine::GameObject* station = _cameraPositions[_currentCameraPosition].Get())
        if (CameraZone* zone = _cameraZone.Get()) {
            // SmoothDamp keeps its speed in _cameraVelocity between frames, so a change of station
            // bends the motion instead of restarting it. The station index stays within 0..2,
            // which the check in Start guarantees to exist.
            engine::Transform& moved = zone->transform();
            moved.SetPosition(engine::math::SmoothDamp(moved.position(), station->transform().position(),
                                                       _cameraVelocity, kCameraSmoothTime, INFINITY, dt));
        }

    // The camera may have moved, so the projections are refreshed before any cursor pours against
    // them. Without a camera the last ones stand.
    engine::Camera* camera = _camera.Get() ? _camera->camera() : nullptr;
    if (camera)
        for (size_t h = 0; h < _beardHairs.size(); ++h)
            if (const engine::GameObject* hair = _beardHairs[h].Get())
                _beardHairScreenPositions[h] = camera->WorldToViewportPoint(hair->transform().position());

    for (size_t i = 0; i < _cursors.size(); ++i) {
        UpdateCursor(i, camera);
        // A cursor can finish the game. Going on to the next one could start the sounds again
        // after Finish stopped them.
        if (_gameFinished) return;
    }

    // A fixed share of the remaining gap per frame: at 60 frames a second, 6/60 = 0.1 of it. The
    // cap matters for frames longer than a sixth of a second, which would otherwise overshoot the
    // target.
    const float toTarget = std::min(dt * kScaleRate, 1.0f);
    for (size_t h = 0; h < _beardHairs.size(); ++h)
        if (engine::GameObject* hair = _beardHairs[h].Get()) {
            const engine::Vector3 scale = hair->transform().localScale();
            hair->transform().SetLocalScale(scale + (_beardHairSizes[h] - scale) * toTarget);
        }
}

void BeardGame::UpdateCursor(size_t index, engine::Camera* camera) {
    const float dt = engine::Time::deltaTime();
    const InputSystem_Character* input = Actions(PlayerAt(index));
    engine::Vector2 delta(0, 0);
    bool pouring = false;
    if (input) {
        // The mouse axis is used as this frame's displacement, while the stick is multiplied by dt
        // to act as a speed: full deflection moves the cursor a third of the screen's width per
        // second.
        if (_keyboardData.Get() && input->deviceIndexPair().inputDeviceData.Get() == _keyboardData.Get()) {
            delta = input->mouseCameraAxis;
            pouring = input->attackLight.down();
        } else {
            delta = input->moveAxis.axis() * dt;
            pouring = input->jump.down();
        }
    }
    engine::Vector3& at = _cursorPositions[index];
    float x = at.x + kCursorSpeed * delta.x;
    // Viewport units are fractions of each side, so the vertical step is scaled by the aspect
    // ratio, about 1.78 at 16:9, to cover the same distance on screen as a horizontal one.
    float y = at.y + engine::Screen::aspect() * kCursorSpeed * delta.y;

    // The total must exceed the requirement, not just reach it. Any player can press interact; the
    // reset to zero below keeps a second press in the same frame from skipping a station.
    if (_totalGrowthAmount > _requiredGrowthAmount) {
        if (!_nextHUDControlActive) {
            _nextHUDControlActive = true;
            SetHUDControls(true);
        }
        if (input && input->interact.onDown()) {
            if (_currentCameraPosition < kStations - 1) {
                ++_currentCameraPosition;
                _totalGrowthAmount = 0;
                _nextHUDControlActive = false;
                SetHUDControls(false);
            } else {
                // Finish has hidden the cursors and stopped the sounds, so the rest of this
                // cursor's update must not run.
                Finish();
                return;
            }
        }
    }

    x = std::clamp(x, kCursorMin, kCursorMax);
    y = std::clamp(y, kCursorMin, kCursorMax);
    at = {x, y, 0};
    engine::GameObject* cursor = _cursors[index].Get();
    if (cursor && camera) cursor->transform().SetPosition(camera->ViewportToWorldPoint({x, y, 1}));

    engine::ParticleSystem* pour =
        cursor ? cursor->GetComponentInChildren<engine::ParticleSystem>() : nullptr;
    // The isPlaying checks start or stop the particles only on a change, although this runs every
    // frame.
    if (pouring) {
        Pour(x, y);
        if (pour && !pour->isPlaying()) pour->Play();
        _cursorRolls[index] = kPourRoll;
    } else {
        if (pour && pour->isPlaying()) pour->Stop();
        _cursorRolls[index] = kRestRoll;
    }
    EnablePourAudio(pouring, index);
    EnableHairGrowAudio(pouring, index);
    if (cursor) {
        engine::Transform& turned = cursor->transform();
        // The roll closes in on its target by a share of the remaining angle, about a sixth per
        // frame at 60 frames a second.
        turned.SetLocalRotation(engine::math::Slerp(
            turned.localRotation(), engine::math::Euler(0, 0, _cursorRolls[index]), dt * kRollRate));
    }
}

// Adds growth to every hair near the pour point. The total counts each hair's pour time, not its
// size, so ten hairs at full strength pass 35 in about 3.5 seconds, and a full-grown hair still
// adds.
void BeardGame::Pour(float x, float y) {
    const float dt = engine::Time::deltaTime();
    const engine::Vector2 point(x, y - kPourOffset);
    for (size_t h = 0; h < _beardHairScreenPositions.size(); ++h) {
        // A hair missing since Start stays at (0, 0). The cursor's x is at least 0.1, so the
        // default brush reach of 0.07 never touches it.
        const engine::Vector3& hair = _beardHairScreenPositions[h];
        const float distance = glm::length(point - engine::Vector2(hair.x, hair.y));
        if (!(distance < _brushMaxDistance)) continue;
        // Falls linearly from 1 at the minimum distance to 0 at the maximum. With the defaults, a
        // distance of 0.055 gives 0.015 / 0.03 = 0.5.
        const float strength =
            std::clamp((_brushMaxDistance - distance) / (_brushMaxDistance - _brushMinDistance), 0.0f, 1.0f);
        _totalGrowthAmount += dt * strength;
        // Axis by axis: every axis reaches full size within the grow length.
        const float step = strength * dt / _growLength * _maxHairSize;
        // This is the target size; Update eases the visible scale toward it. At strength 1 it
        // fills in 1.125 seconds by default, at 0.5 in 2.25.
        engine::Vector3& size = _beardHairSizes[h];
        for (int axis = 0; axis < 3; ++axis)
            size[axis] = engine::math::MoveTowards(size[axis], _maxHairSize, step);
    }
}

// The end triggers run while the players are still held and the cutscene flag is still set; both
// are given back afterwards.
void BeardGame::Finish() {
    ClearHudControls();
    GameEventManager::ExecuteTriggerList(_endTriggers);
    _gameFinished = true;
    ReleasePlayers();
    StopSounds();
}

void BeardGame::OnDestroy() {
    // After a normal finish _holding is already false, so the HUD isn't cleared a second time.
    if (_holding) ClearHudControls();
    ReleasePlayers();
    StopSounds();
}

// Destroying the requests takes them out of every mover that holds them.
void BeardGame::ReleasePlayers() {
    _movementSource.reset();
    _rotationSource.reset();
    _gravityFreeze.reset();
    // Keeps a second call from clearing a cutscene flag or splitting a screen that something else
    // has set since.
    if (!_holding) return;
    _holding = false;
    Cutscenes::SetInCutscene(false);
    if (Multiplayer::multiplayer()) Multiplayer::SplitCamera();
}

// ---- HUD ------------------------------------------------------------------------------------------

void BeardGame::SetHUDControls(bool includeNextControl) {
    for (const auto& handle : Actor_Player::players()) {
        const Actor* player = handle.Get();
        const InputSystem_Character* input = Actions(player);
        HUD_ExtraControls* controls = input ? ExtraControls(player) : nullptr;
        if (!controls) continue;
        const Corvo::Common::Input::InputDeviceData* device = input->deviceIndexPair().inputDeviceData.Get();
        auto add = [&](const char* icon, const LingvaData* text) {
            // Without a device the control is still added, with its text but no icon.
            engine::Ref<engine::Sprite> sprite = device ? device->GetDeviceButtonIcon(icon) : nullptr;
            controls->AddControl(sprite.Get(), LingvaData::ToText(text));
        };
        // Each call builds the list from empty, since this runs every frame.
        controls->ClearControls();
        add(kMoveIcon, _moveLingva.Get());
        add(kPourIcon, _pourLingva.Get());
        if (includeNextControl) add(kNextIcon, _nextLingva.Get());
    }
}

void BeardGame::ClearHudControls() {
    const auto& players = Actor_Player::players();
    for (size_t i = 0; i < players.size(); ++i) {
        const Actor* player = players[i].Get();
        if (HUD_ExtraControls* controls = Actions(player) ? ExtraControls(player) : nullptr)
            controls->ClearControls();
        // Hides the cursors as well. The bound covers players who joined after Start and so have
        // no cursor.
        if (i < _cursors.size())
            if (engine::GameObject* cursor = _cursors[i].Get()) cursor->SetActive(false);
    }
}

// ---- Audio ----------------------------------------------------------------------------------------

void BeardGame::EnablePourAudio(bool isPouring, size_t cursorIndex) {
    EnableAudio(_pourEvent, _pourSound, _pourSoundPlaying, isPouring, cursorIndex);
}

void BeardGame::EnableHairGrowAudio(bool isHairGrowing, size_t cursorIndex) {
    EnableAudio(_hairGrowEvent, _hairGrowSound, _hairGrowSoundPlaying, isHairGrowing, cursorIndex);
}

// Acts only when the wanted state differs from the playing flag: switching on creates and starts
// an instance, switching off fades and releases it. While it plays, each call moves the sound to
// the calling cursor. An empty path means no sound, and the flag stays false.
void BeardGame::EnableAudio(const std::string& path, engine::AudioEventInstance& instance, bool& playing,
                            bool on, size_t cursorIndex) {
    if (path.empty()) return;
    if (on && !playing) {
        instance = engine::Audio::CreateInstance(path);
        instance.Start();
        playing = true;
    } else if (!on && playing) {
        instance.Stop(engine::AudioStopMode::AllowFadeOut);
        instance.Release();
        playing = false;
    }
    if (!playing) return;
    if (const engine::GameObject* cursor = _cursors[cursorIndex].Get())
        instance.Set3DAttributes({.position = cursor->transform().position()});
}

void BeardGame::StopSounds() {
    // Pairs of pointers, so that clearing a flag changes the member itself. A later call, such as
    // OnDestroy after Finish, then skips the released instance.
    for (auto [instance, playing] :
         {std::pair{&_pourSound, &_pourSoundPlaying}, std::pair{&_hairGrowSound, &_hairGrowSoundPlaying}}) {
        if (!*playing) continue;
        instance->Stop(engine::AudioStopMode::AllowFadeOut);
        instance->Release();
        *playing = false;
    }
}
