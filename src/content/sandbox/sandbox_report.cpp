/*
 * Turns events and hero state into log lines: a received event passes through the base receiver,
 * then the stored line function, while the free functions round positions and name the hero for
 * other reports.
 */
#include "content/sandbox/sandbox_report.h"

#include <cmath>
#include <cstdio>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "player/actor/actor.h"
#include "player/camera/camera_fade_ui.h"

namespace veyran::content {

void SandboxReport::ReceiveEvent(const Corvo::Common::GameEvents::GameEventInfo& payload) {
    GameEventReceiver::ReceiveEvent(payload);
    // Without a line set nothing is logged; calling an empty std::function would throw.
    if (_line) engine::Log::Message("{}", _line(payload));
}

std::string SandboxReport::GameClock() {
    return fmt::format(" (game time {:f} s)", engine::Time::time());
}

std::string SandboxReport::Overlay() {
    const CameraFadeUI* overlay = CameraFadeUI::instance();
    if (!overlay) return "the fade overlay has not started";
    char text[96];
    // Bounded by the buffer: a longer text is cut, not overrun.
    std::snprintf(text, sizeof text, "fast overlays at %.2f and %.2f, slow fade %s",
                  overlay->fastFaderCurrentP1(), overlay->fastFaderCurrentP2(),
                  overlay->fadedToBlack() ? "black" : "clear");
    return text;
}

float ToATenth(float value) {
    // For -0.04, round(-0.4) gives -0.0; adding 0.0f makes it +0.0, which prints without a minus
    // sign.
    return std::round(value * 10) / 10 + 0.0f;
}

std::string WhereToATenth(const engine::Vector3& p) {
    return fmt::format("({:.1f}, {:.1f}, {:.1f})", ToATenth(p.x), ToATenth(p.y), ToATenth(p.z));
}

void SayOfHero(const Actor* hero, const std::string& what) {
    engine::Log::Message("{} {}", hero ? hero->gameObject().name() : std::string("The hero"), what);
}

}  // namespace veyran::content
