#pragma once

#include <cstdint>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/post_process_layer.h"
#include "engine/render/render_texture.h"
#include "engine/scene/component.h"

// The far-world pass of one player's view. The game camera draws the world up to the quality's
// level-of-detail distance; the far-world camera draws from 60 m before that distance out to a far
// plane set by the quality level, into an HDR texture of 70% of the screen; the game camera's image
// pass then combines the two through the material of the current split-screen layout, which reads
// "_LODTex" and the global values "_LODMultiplier", "_LODOffset", "_LODStart" and "_LODStop".
//
// Each component keeps the textures of one player: the lead player's keeps "SP Tex" (full screen)
// and "MP1 Tex" (his half), the second player's keeps "MP2 Tex". A texture that is replaced is
// released at once. Sits on the game camera's object.
class LODEffect : public engine::Component {
public:
    enum class MultiplayerMode : int32_t { SinglePlayer = 0, Multiplayer1 = 1, Multiplayer2 = 2 };

    static constexpr float kTextureScale = 0.7f;  // of the screen, each side
    static constexpr float kFarCameraOverlap =
        60;                                    // metres the far-world camera starts short of the LOD distance
    static constexpr float kBlendLength = 15;  // metres before the far plane where the composite blends
    static constexpr int kTextureDepthBits = 16;

    // ---- Called by the camera rig every frame -----------------------------------------------------
    // Makes this player's textures when the flag changes (or the first time): the lead player's two,
    // else the second player's one.
    void SetLeadPlayer(bool leadPlayer);
    // A change of layout takes effect at once (the far-world camera's target and the shared values),
    // so it shows in the frame the rig writes it, whatever the order of the frame's updates.
    void SetMultiplayerMode(MultiplayerMode mode);
    // Forces the near world's draw distance (metres): the game camera's far plane, the far-world
    // camera's near plane and the blend band follow it.
    void OverrideDrawDistance(float newDistance);

    // ---- Queries ----------------------------------------------------------------------------------
    MultiplayerMode multiplayerMode() const { return _multiplayerMode; }
    bool isLeadPlayer() const { return _isLeadPlayer; }
    bool initialized() const { return _initialized; }
    engine::RenderTexture* singlePlayerTexture() const { return _rtSinglePlayer.Get(); }
    engine::RenderTexture* multiplayer1Texture() const { return _rtMultiplayer1.Get(); }
    engine::RenderTexture* multiplayer2Texture() const { return _rtMultiplayer2.Get(); }
    engine::Material* MaterialFor(MultiplayerMode mode) const;  // the composite of that layout

    // ---- Authoring (the template sets these before the component starts) --------------------------
    void SetMaterials(engine::Material* singlePlayer, engine::Material* multiplayer1,
                      engine::Material* multiplayer2);
    void SetRenderTextures(engine::RenderTexture* singlePlayer, engine::RenderTexture* multiplayer1,
                           engine::RenderTexture* multiplayer2);
    void SetCameras(engine::Camera* gameCamera, engine::Camera* lodCamera);
    void SetPostProcessLayer(engine::PostProcessLayer* layer) { _ppLayer = layer; }
    void SetAutoInitializeRenderTextures(bool autoInitialize) {
        _autoInitializeRenderTextures = autoInitialize;
    }

private:
    void OnEnable() override { RegisterImagePass(); }
    void OnDisable() override { UnregisterImagePass(); }
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void FollowScreenSize();
    void ApplyLayout();
    void ApplyDistances(float drawDistance);
    void ApplyQuality();
    // Makes a texture named `name` at the current size, releases the one in `slot` and binds the
    // new one to `material` as "_LODTex". `madeBit` marks the slot as holding a texture made here.
    void Replace(engine::Ref<engine::RenderTexture>& slot, const char* name, engine::Material* material,
                 uint8_t madeBit);
    void RegisterImagePass();
    void UnregisterImagePass();
    void ImagePass(engine::Camera& camera, engine::RenderTexture* source, engine::RenderTexture* destination);

    engine::Ref<engine::Material> _materialSinglePlayer;
    engine::Ref<engine::Material> _materialMultiplayer1;
    engine::Ref<engine::Material> _materialMultiplayer2;
    engine::Ref<engine::RenderTexture> _rtSinglePlayer;
    engine::Ref<engine::RenderTexture> _rtMultiplayer1;
    engine::Ref<engine::RenderTexture> _rtMultiplayer2;
    engine::Ref<engine::Camera> _lodCamera;
    engine::Ref<engine::Camera> _gameCamera;
    engine::Ref<engine::PostProcessLayer> _ppLayer;
    bool _autoInitializeRenderTextures = false;
    bool _isLeadPlayer = false;
    bool _initialized = false;
    MultiplayerMode _multiplayerMode = MultiplayerMode::SinglePlayer;

    engine::Ref<engine::Camera> imagePassCamera_;  // where the image pass is registered
    int imagePassId_ = 0;
    uint8_t madeMask_ =
        0;  // kMade* bits: slots whose texture this component made (it releases them at its end)
    static constexpr uint8_t kMadeSinglePlayer = 1, kMadeMultiplayer1 = 2, kMadeMultiplayer2 = 4;
    engine::LogOnce missing_;  // the missing references are logged once
};
