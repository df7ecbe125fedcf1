#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

// One symbol of the hunt's HUD panel: its image is hidden until the symbol is found. A symbol found
// before the item has started (a count restored as the scene is built) stays shown.
class SymbolUI_Item : public engine::Component {
public:
    void EnableSymbol();  // shows the image, for good
    bool symbolEnabled() const { return _enabled; }

    engine::Ref<engine::GameObject> image;
    std::string id;

private:
    void Start() override;

    bool _enabled = false;
};
