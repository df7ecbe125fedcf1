/*
 * Turns a game event into a held or released time freeze, with at most one token per receiver.
 */
#include "content/sandbox/sandbox_time_freeze.h"

#include "content/sandbox/sandbox_report.h"
#include "engine/core/log.h"
#include "foundation/flow/game_time.h"

namespace veyran::content {

SandboxTimeFreeze::~SandboxTimeFreeze() {
    Release();
}

void SandboxTimeFreeze::ReceiveEvent(const Corvo::Common::GameEvents::GameEventInfo& payload) {
    GameEventReceiver::ReceiveEvent(payload);
    if (payload.GetBool("Frozen")) {
        // A repeated "Frozen" keeps the token already held.
        if (_freeze) return;
        _freeze = std::make_unique<GameTimeFreeze>("Sandbox");
        GameTime::AddTimeFreeze(*_freeze);
        engine::Log::Message("Freeze token \"Sandbox\" taken{}", SandboxReport::GameClock());
    } else if (_freeze) {
        // Logged before Release, so the clock and overlay are read while the token is still held.
        engine::Log::Message("Freeze token \"Sandbox\" released{}; {}", SandboxReport::GameClock(),
                             SandboxReport::Overlay());
        Release();
    }
}

void SandboxTimeFreeze::OnDestroy() {
    Release();
}

void SandboxTimeFreeze::Release() {
    // Resetting the pointer makes a second call harmless, as when the destructor follows
    // OnDestroy.
    if (_freeze) _freeze->Destroy();
    _freeze.reset();
}

}  // namespace veyran::content
