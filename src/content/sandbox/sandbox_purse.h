#pragma once

#include "engine/scene/component.h"
#include "progression/saving/save_chunk.h"

class ItemData;

namespace veyran::content {

// The purse, the inventory and the boosts as the log tells them: when the sandbox starts it reads
// the purse and the inventory back from the save slot and says what it found, so a second run on
// the same save folder shows what the first one earned; then it says each coin gain, each item
// gained and each boost used, and while the power boost runs, every kEverySeconds how long it has
// left.
class SandboxPurseReport : public engine::Component {
public:
    static constexpr float kEverySeconds = 2;  // game seconds between boost lines

protected:
    void Start() override;
    void Update() override;

private:
    void CoinsAdded(int amount);
    void CoinsLoaded();
    void InventoryLoaded();
    void PurseNotLoaded(SaveChunk::LoadFailure failure);
    void InventoryNotLoaded(SaveChunk::LoadFailure failure);
    void BoostUsed(ItemData* item);

    float _sinceBoostLine = 0;
};

// The report and the scene's user of the boost items.
void BuildSandboxPurse();

}  // namespace veyran::content
