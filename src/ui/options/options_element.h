#pragma once

#include <string>
#include <utility>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "progression/saving/save_chunk.h"

class GameMenu_Options;
class LoadedValues;

// One row of an options screen. The hosting page passes its navigation on to the hovered row;
// the row shows its own value, applies it, and keeps it in the "options" chunk under its editor id.
// Every operation is empty here except Load, which refreshes the display.
class OptionsElement : public engine::Component {
public:
    using Values = SaveChunk::SavableValues;

    // Navigation from the hosting page
    virtual void ReceiveSelect() {}
    virtual void ReceiveBack() {}
    virtual void ReceiveLeft() {}
    virtual void ReceiveRight() {}
    virtual void UpdateUI() {}  // show the row's value
    virtual void GainHover() {}
    virtual void LoseHover() {}

    // Persistence: write the row's value into the options values, and take it back from them.
    virtual void Save(Values& values) { (void)values; }
    virtual void Load(const Values& values) {
        (void)values;
        UpdateUI();
    }

    // The hosting pause-menu options page tells the row it hosts it; none on the main menu's screen.
    void Initialize(GameMenu_Options* parentOptionsMenu);
    GameMenu_Options* parentOptionsMenu() const;

    // Authoring
    // The row's editor id, its value's name in the options chunk; empty: neither saved nor loaded.
    const std::string& savableValuesId() const { return _savableValuesId; }
    void SetSavableValuesId(std::string id) { _savableValuesId = std::move(id); }
    // Shown by the page while the row is hovered, hidden otherwise.
    const engine::Ref<engine::GameObject>& hoverObject() const { return _hoverObject; }
    void SetHoverObject(engine::Ref<engine::GameObject> object) { _hoverObject = object; }

protected:
    void Start() override {}
    // A stored value the row cannot take as it stands is warned about in one form, naming the row.
    LoadedValues LoadedWhere() const;

private:
    engine::Ref<GameMenu_Options> _parentOptionsMenu;
    engine::Ref<engine::GameObject> _hoverObject;
    std::string _savableValuesId;
};
