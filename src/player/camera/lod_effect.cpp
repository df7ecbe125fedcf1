/*
 * Joins a far-world camera's image to the game camera's view and keeps the textures, clip planes
 * and shader values of both in step. SetLeadPlayer decides which textures this component makes,
 * and SetMultiplayerMode decides which one the far-world camera draws into and which material
 * ImagePass uses. Update refreshes all of it each frame: sizes come first, because a replaced
 * texture must reach the materials and the camera target in the same frame. The image pass is
 * registered while the component is enabled, and madeMask_ tells OnDestroy which textures to
 * release.
 */
#include "player/camera/lod_effect.h"

#include <string>

#include "engine/core/log.h"
#include "engine/render/graphics.h"
#include "engine/render/screen.h"
#include "engine/render/shader.h"
#include "engine/scene/game_object.h"
#include "player/multiplayer/multiplayer.h"
#include "ui/options/quality.h"

namespace {

constexpr const char* kLodTexture = "_LODTex";

// A null texture counts as the wrong size, so FollowScreenSize fills an empty slot as well as
// resizing a full one.
bool HasSize(const engine::RenderTexture* texture, engine::PixelSize size) {
    return texture && texture->width() == size.width && texture->height() == size.height;
}

bool SplitScreen() {
    return Multiplayer::multiplayer() && Multiplayer::cameraSplit();
}

}  // namespace

void LODEffect::SetMaterials(engine::Material* singlePlayer, engine::Material* multiplayer1,
                             engine::Material* multiplayer2) {
    _materialSinglePlayer = singlePlayer;
    _materialMultiplayer1 = multiplayer1;
    _materialMultiplayer2 = multiplayer2;
}

void LODEffect::SetRenderTextures(engine::RenderTexture* singlePlayer, engine::RenderTexture* multiplayer1,
                                  engine::RenderTexture* multiplayer2) {
    _rtSinglePlayer = singlePlayer;
    _rtMultiplayer1 = multiplayer1;
    _rtMultiplayer2 = multiplayer2;
}

void LODEffect::SetCameras(engine::Camera* gameCamera, engine::Camera* lodCamera) {
    _gameCamera = gameCamera;
    _lodCamera = lodCamera;
    // OnEnable registers nothing while there is no game camera, so cameras assigned later are
    // hooked up here. On a change of camera this also moves the pass to the new one.
    if (isActiveAndEnabled()) RegisterImagePass();
}

engine::Material* LODEffect::MaterialFor(MultiplayerMode mode) const {
    switch (mode) {
        case MultiplayerMode::SinglePlayer:
            return _materialSinglePlayer.Get();
        case MultiplayerMode::Multiplayer1:
            return _materialMultiplayer1.Get();
        case MultiplayerMode::Multiplayer2:
            return _materialMultiplayer2.Get();
    }
    return nullptr;
}

void LODEffect::Start() {
    if (!_gameCamera || !_lodCamera || !_materialSinglePlayer || !_materialMultiplayer1 ||
        !_materialMultiplayer2) {
        missing_.Error(
            "LODEffect on \"{}\" lacks its game camera, its far-world camera or one of its three materials; "
            "the far-world pass leaves out what is missing. Assign them on the camera template.",
            gameObject().name());
    }
    // The depth flag is added to the modes the game camera already has, while the far-world
    // camera's modes are cleared.
    if (engine::Camera* game = _gameCamera.Get())
        game->SetDepthTextureMode(game->depthTextureMode() | engine::DepthTextureMode::Depth);
    if (engine::Camera* lod = _lodCamera.Get()) lod->SetDepthTextureMode(engine::DepthTextureMode::None);
    if (_autoInitializeRenderTextures) SetLeadPlayer(true);
}

void LODEffect::SetLeadPlayer(bool leadPlayer) {
    // _isLeadPlayer starts out false, so without _initialized a first call with false would return
    // here and the second player's texture would not be made.
    if (_initialized && leadPlayer == _isLeadPlayer) return;
    _initialized = true;
    _isLeadPlayer = leadPlayer;
    if (leadPlayer) {
        Replace(_rtSinglePlayer, "SP Tex", _materialSinglePlayer.Get(), kMadeSinglePlayer);
        Replace(_rtMultiplayer1, "MP1 Tex", _materialMultiplayer1.Get(), kMadeMultiplayer1);
    } else {
        Replace(_rtMultiplayer2, "MP2 Tex", _materialMultiplayer2.Get(), kMadeMultiplayer2);
    }
}

void LODEffect::Replace(engine::Ref<engine::RenderTexture>& slot, const char* name,
                        engine::Material* material, uint8_t madeBit) {
    // A 1920 by 1080 screen at 0.7 gives 1344 by 756.
    const engine::PixelSize size = engine::Screen::ScaledSize(kTextureScale);
    engine::RenderTexture* made = engine::RenderTexture::Create(
        name, size.width, size.height, kTextureDepthBits, engine::RenderTextureFormat::DefaultHDR);
    // The new texture is created before the old one is released, so a failure leaves the slot, its
    // bit and the material untouched.
    if (made == nullptr) return;  // logged by Create; the old texture stays
    made->SetGraphicsFormat(engine::GraphicsFormat::R16G16B16A16_SFloat);
    if (engine::RenderTexture* old = slot.Get()) old->Release();
    slot = made;
    madeMask_ |= madeBit;
    if (material) material->SetTexture(kLodTexture, made);
}

void LODEffect::SetMultiplayerMode(MultiplayerMode mode) {
    if (mode == _multiplayerMode) return;
    _multiplayerMode = mode;
    ApplyLayout();
}

void LODEffect::Update() {
    FollowScreenSize();
    ApplyLayout();
    ApplyDistances(Quality::lodDistance());
    ApplyQuality();
}

void LODEffect::FollowScreenSize() {
    // Until SetLeadPlayer has run the role is not settled, so nothing is made or resized.
    if (!_initialized) return;
    const engine::PixelSize size = engine::Screen::ScaledSize(kTextureScale);
    if (_isLeadPlayer) {
        if (!HasSize(_rtSinglePlayer.Get(), size))
            Replace(_rtSinglePlayer, "SP Tex", _materialSinglePlayer.Get(), kMadeSinglePlayer);
        if (!HasSize(_rtMultiplayer1.Get(), size))
            Replace(_rtMultiplayer1, "MP1 Tex", _materialMultiplayer1.Get(), kMadeMultiplayer1);
    } else if (!HasSize(_rtMultiplayer2.Get(), size)) {
        Replace(_rtMultiplayer2, "MP2 Tex", _materialMultiplayer2.Get(), kMadeMultiplayer2);
    }
}

void LODEffect::ApplyLayout() {
    // Bound again on each call, so materials or textures assigned after the start are picked up
    // too. Only the materials of this component's own role are written.
    if (_isLeadPlayer) {
        if (engine::Material* m = _materialSinglePlayer.Get())
            m->SetTexture(kLodTexture, _rtSinglePlayer.Get());
        if (engine::Material* m = _materialMultiplayer1.Get())
            m->SetTexture(kLodTexture, _rtMultiplayer1.Get());
    } else if (engine::Material* m = _materialMultiplayer2.Get()) {
        m->SetTexture(kLodTexture, _rtMultiplayer2.Get());
    }

    engine::RenderTexture* texture = _rtSinglePlayer.Get();
    float multiplier = 1, offset = 0;
    if (_multiplayerMode != MultiplayerMode::SinglePlayer) {
        // Each half samples the middle half of its full-width image.
        texture =
            _multiplayerMode == MultiplayerMode::Multiplayer1 ? _rtMultiplayer1.Get() : _rtMultiplayer2.Get();
        // As u runs from 0 to 1, u * 0.5 + 0.25 runs from 0.25 to 0.75.
        multiplier = 0.5f;
        offset = 0.25f;
    }
    if (engine::Camera* lod = _lodCamera.Get())
        if (lod->targetTexture() != texture) lod->SetTargetTexture(texture);
    engine::Shader::SetGlobalFloat("_LODMultiplier", multiplier);
    engine::Shader::SetGlobalFloat("_LODOffset", offset);
}

// Lasts until the next Update, which writes the quality's distance again.
void LODEffect::OverrideDrawDistance(float newDistance) {
    ApplyDistances(newDistance);
}

// For a distance of 200 m the game camera ends at 200, the far-world camera starts at 140 and the
// blend runs from 185 to 200. The blend band therefore lies inside the 60 m that both cameras
// draw.
void LODEffect::ApplyDistances(float drawDistance) {
    engine::Camera* game = _gameCamera.Get();
    if (game) game->SetFarClipPlane(drawDistance);
    if (engine::Camera* lod = _lodCamera.Get()) lod->SetNearClipPlane(drawDistance - kFarCameraOverlap);
    // Read back from the game camera so that the band follows the plane it really has; without a
    // game camera the requested distance stands in.
    const float far = game ? game->farClipPlane() : drawDistance;
    engine::Shader::SetGlobalFloat("_LODStart", far - kBlendLength);
    engine::Shader::SetGlobalFloat("_LODStop", far);
}

void LODEffect::ApplyQuality() {
    using AA = engine::PostProcessLayer::Antialiasing;
    const bool low = Quality::qualityLevel() == Quality::QualityLevel::Low;
    // Above Low the far world reaches 5000 m; on Low it reaches 1000 m, or 500 m when the screen
    // is split.
    const float farPlane = !low ? 5000.0f : (SplitScreen() ? 500.0f : 1000.0f);
    if (engine::Camera* lod = _lodCamera.Get()) lod->SetFarClipPlane(farPlane);
    if (engine::PostProcessLayer* layer = _ppLayer.Get())
        layer->SetAntialiasingMode(low ? AA::None : AA::FastApproximateAntialiasing);
}

void LODEffect::RegisterImagePass() {
    // Removing the earlier registration first keeps this component to one pass, however often it
    // is enabled or given cameras.
    UnregisterImagePass();
    engine::Camera* game = _gameCamera.Get();
    if (game == nullptr) return;
    // Remembered apart from _gameCamera, because SetCameras overwrites that field before the old
    // camera's pass is removed.
    imagePassCamera_ = game;
    imagePassId_ = game->imagePass().Add(
        this, [this](engine::Camera& camera, engine::RenderTexture* source,
                     engine::RenderTexture* destination) { ImagePass(camera, source, destination); });
}

void LODEffect::UnregisterImagePass() {
    if (engine::Camera* camera = imagePassCamera_.Get()) camera->imagePass().Remove(imagePassId_);
    // Clearing both makes a second call harmless, as when OnDestroy follows OnDisable.
    imagePassCamera_ = nullptr;
    imagePassId_ = 0;
}

void LODEffect::ImagePass(engine::Camera&, engine::RenderTexture* source,
                          engine::RenderTexture* destination) {
    // Without its material the view is still copied through, only without the far world.
    engine::Graphics::Blit(source, destination, MaterialFor(_multiplayerMode));
}

void LODEffect::OnDestroy() {
    // The textures are this view's alone; a player who leaves must not leave his behind.
    // Only those it made: the template's first textures may be shared assets.
    if ((madeMask_ & kMadeSinglePlayer) && _rtSinglePlayer) _rtSinglePlayer->Release();
    // The bits are tested rather than the role, since a component whose lead flag has changed can
    // hold textures made under both.
    if ((madeMask_ & kMadeMultiplayer1) && _rtMultiplayer1) _rtMultiplayer1->Release();
    if ((madeMask_ & kMadeMultiplayer2) && _rtMultiplayer2) _rtMultiplayer2->Release();
    // The registered callback captures this, so it must not outlive the component.
    UnregisterImagePass();
}
