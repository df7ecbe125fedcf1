/*
 * Checks camera settings, converts points between world, viewport and pixels, and runs the
 * callbacks of one render. The screen conversions are built on the viewport ones, and all of them
 * depend on pixelRect, which measures the target texture or else the screen. Enabling a camera
 * registers it with the render service, whose list also answers main and allCameras. Render stores
 * the frame number that renderedThisFrame later compares with the service's.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/render/render_service.h"
#include "engine/render/render_texture.h"
#include "engine/scene/game_object.h"

namespace engine {

namespace {

bool Finite(float v) {
    return std::isfinite(v);
}

void Refuse(const Camera& camera, const char* setting, const std::string& why) {
    Log::Error("Camera on \"{}\": {} {}; the setting is unchanged.", camera.gameObject().name(), setting,
               why);
}

}  // namespace

void Camera::SetRect(const ViewportRect& rect) {
    if (!Finite(rect.x) || !Finite(rect.y) || !Finite(rect.width) || !Finite(rect.height)) {
        Refuse(*this, "the viewport", "is not finite");
        return;
    }
    // A rectangle reaching past the output is stored as given; pixelRect clamps it on each read.
    rect_ = rect;
}

void Camera::SetFieldOfView(float degrees) {
    // NaN fails both comparisons, so it is refused as well. The open range keeps the tangent of
    // the half angle positive and finite for the projections.
    if (!(degrees > 0 && degrees < 180)) {
        Refuse(*this, "the field of view", fmt::format("of {} degrees is outside (0, 180)", degrees));
        return;
    }
    fieldOfView_ = degrees;
}

void Camera::SetNearClipPlane(float metres) {
    if (!Finite(metres)) {
        Refuse(*this, "the near plane", "is not finite");
        return;
    }
    near_ = metres;
}

void Camera::SetFarClipPlane(float metres) {
    if (!Finite(metres)) {
        Refuse(*this, "the far plane", "is not finite");
        return;
    }
    far_ = metres;
}

RenderTexture* Camera::targetTexture() const {
    return targetTexture_.Get();
}

void Camera::SetTargetTexture(RenderTexture* texture) {
    targetTexture_ = texture;
}

ViewportRect Camera::pixelRect() const {
    float outputWidth, outputHeight;
    if (const RenderTexture* target = targetTexture()) {
        outputWidth = static_cast<float>(target->width());
        outputHeight = static_cast<float>(target->height());
    } else {
        const PixelSize screen = Runtime::Current().Get<RenderService>().screenSize();
        outputWidth = static_cast<float>(screen.width);
        outputHeight = static_cast<float>(screen.height);
    }
    // The part of the rectangle that lies on the output.
    const float x0 = std::clamp(rect_.x, 0.0f, 1.0f), y0 = std::clamp(rect_.y, 0.0f, 1.0f);
    // Clamps the far edges rather than the size, so a part cut off on the left also shortens the
    // width. With x at -0.25, xMax at 0.5 and 800 pixels, the result starts at 0 and is 400 wide.
    const float x1 = std::clamp(rect_.xMax(), 0.0f, 1.0f), y1 = std::clamp(rect_.yMax(), 0.0f, 1.0f);
    // A negative width or height would put the far edge before the near one; it becomes an empty
    // viewport instead.
    return {x0 * outputWidth, y0 * outputHeight, std::max(0.0f, x1 - x0) * outputWidth,
            std::max(0.0f, y1 - y0) * outputHeight};
}

float Camera::aspect() const {
    const ViewportRect pixels = pixelRect();
    // The fallback of 1 keeps the projections from dividing by zero when the viewport is empty.
    return pixels.width > 0 && pixels.height > 0 ? pixels.width / pixels.height : 1.0f;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Transform& t = transform();
    // Undoes the translation, then the rotation. The object's scale plays no part.
    const Vector3 local = glm::inverse(t.rotation()) * (world - t.position());
    if (std::fabs(local.z) < 1e-6f) return {0.5f, 0.5f, 0};
    const float tanHalf = std::tan(fieldOfView_ * 0.5f * math::kDeg2Rad);
    // With a 90 degree field of view (tanHalf 1) and aspect 2, local (2, 1, 2) gives (0.75, 0.75,
    // 2). Behind the camera the negative z mirrors x and y about the centre.
    return {0.5f + 0.5f * local.x / (local.z * tanHalf * aspect()),
            0.5f + 0.5f * local.y / (local.z * tanHalf), local.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const float tanHalf = std::tan(fieldOfView_ * 0.5f * math::kDeg2Rad);
    // Inverts WorldToViewportPoint: with the same 90 degrees and aspect 2, (0.75, 0.75, 2) gives
    // local (2, 1, 2) again. At z = 0 every x and y collapses to the camera's position.
    const Vector3 local((viewport.x - 0.5f) * 2 * viewport.z * tanHalf * aspect(),
                        (viewport.y - 0.5f) * 2 * viewport.z * tanHalf, viewport.z);
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 v = WorldToViewportPoint(world);
    const ViewportRect pixels = pixelRect();
    return {pixels.x + v.x * pixels.width, pixels.y + v.y * pixels.height, v.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    const ViewportRect pixels = pixelRect();
    // An empty viewport has no width to divide by, so its centre is used.
    const float vx = pixels.width > 0 ? (screen.x - pixels.x) / pixels.width : 0.5f;
    const float vy = pixels.height > 0 ? (screen.y - pixels.y) / pixels.height : 0.5f;
    return ViewportToWorldPoint({vx, vy, screen.z});
}

bool Camera::renderedThisFrame() const {
    // The first test keeps a camera that has never rendered from matching, whatever the service
    // returns.
    return lastRenderedFrame_ >= 0 &&
           lastRenderedFrame_ == Runtime::Current().Get<RenderService>().lastRenderFrame();
}

Camera* Camera::main() {
    for (Camera* camera : Runtime::Current().Get<RenderService>().cameras())
        if (camera->gameObject().CompareTag("MainCamera")) return camera;
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() {
    return Runtime::Current().Get<RenderService>().cameras();
}

void Camera::OnEnable() {
    Runtime::Current().Get<RenderService>().AddCamera(*this);
}

void Camera::OnDisable() {
    Runtime::Current().Get<RenderService>().RemoveCamera(*this);
}

void Camera::Render(int64_t frame) {
    RenderService& service = Runtime::Current().Get<RenderService>();
    // The every-camera callbacks enclose the camera's own: first before the render, last after it.
    service.preRenderAll().Invoke(*this);
    preRender_.Invoke(*this);
    // Stamped after the pre-render callbacks, which therefore still read the previous frame and
    // count, and before the later ones, which read the new values.
    lastRenderedFrame_ = frame;
    ++renderCount_;
    renderObjects_.Invoke(*this);
    // The null source stands for the camera's own image; the destination is null too when there is
    // no target texture.
    imagePass_.Invoke(*this, nullptr, targetTexture());
    postRender_.Invoke(*this);
    service.postRenderAll().Invoke(*this);
}

}  // namespace engine
