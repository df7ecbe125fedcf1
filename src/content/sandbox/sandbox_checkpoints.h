#pragma once

namespace veyran::content {

// A checkpoint course across the road north of the lanterns: a checkpoint, then a death box further
// on. Reaching the checkpoint is logged; touching the death box fades out and sends every player
// back to it, as the log tells. `checkpointZ` and `deathBoxZ` are along the road (metres).
void BuildSandboxCheckpoints(float checkpointZ, float deathBoxZ);

}  // namespace veyran::content
