#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/ui/rich_text_label.h"
#include "ui/options/options_element.h"

// A row that steps through a list of choices with left and right, wrapping at both ends, and
// stores the position in the list (not the choice itself) as an integer.
class OptionsElement_Scroller : public OptionsElement {
public:
    // Left: one back, wrapping below 0 to the last; right: one on, wrapping at the end to 0. Both
    // then show and apply the value, also when it did not change.
    void ReceiveLeft() override;
    void ReceiveRight() override;

    // Persistence (only with an editor id). A loaded position is clamped to the list (warned), then
    // shown and applied; a missing entry, or a row without choices, leaves the row as it is.
    void Save(Values& values) override;
    void Load(const Values& values) override;

    // For each kind of row
    virtual void InitializeValue() {}              // copy the live value into the row
    virtual void ValueUpdated() {}                 // apply the row's value to the live setting
    virtual int GetMaxValue() const { return 0; }  // how many choices there are

    int index() const { return _index; }  // position in the list of choices
    // Authoring
    const engine::Ref<engine::RichTextLabel>& text() const { return _text; }
    void SetText(engine::Ref<engine::RichTextLabel> label) { _text = label; }

protected:
    // Before the first frame the row takes the live value, shows it and re-applies it once.
    void Start() override;
    // The label shows `choice`; a row without a label, or a position with no choice (a list left
    // empty by its authors), is logged and leaves the label as it is.
    void ShowChoice(std::string choice, bool positionHasChoice);

    int _index = 0;  // 0 .. GetMaxValue() - 1

private:
    engine::Ref<engine::RichTextLabel> _text;  // shows the current choice
};
