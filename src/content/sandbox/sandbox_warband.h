#pragma once

namespace veyran::content {

// The warband camp's reward, in coins, paid when every enemy of it is beaten.
inline constexpr int kSandboxWarbandCoins = 30;

}  // namespace veyran::content
