#pragma once

#include <memory>

#include "foundation/flow/game_time_freeze.h"
#include "foundation/gameevents/game_event_receiver.h"

namespace veyran::content {

// Holds the freeze token "Sandbox" while its event last said "Frozen", and lets it go when a send
// says otherwise or when the receiver goes.
class SandboxTimeFreeze : public GameEventReceiver {
public:
    ~SandboxTimeFreeze() override;
    void ReceiveEvent(const Corvo::Common::GameEvents::GameEventInfo& payload) override;

private:
    void OnDestroy() override;
    void Release();

    std::unique_ptr<GameTimeFreeze> _freeze;  // held between a freeze and the next thaw
};

}  // namespace veyran::content
