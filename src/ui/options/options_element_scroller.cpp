/*
 * Steps, shows, saves and loads an index into a list whose length the derived row gives through
 * GetMaxValue. A change sets _index first, then calls UpdateUI, then ValueUpdated, so both hooks
 * read the new position. The derived UpdateUI looks up the text and hands it to ShowChoice.
 */
#include "ui/options/options_element_scroller.h"

#include <string>

#include "engine/core/log.h"
#include "progression/saving/loaded_values.h"

void OptionsElement_Scroller::Start() {
    // The live value must be read first: ValueUpdated writes _index back and would otherwise put
    // the default 0 over it.
    InitializeValue();
    UpdateUI();
    ValueUpdated();
}

void OptionsElement_Scroller::ReceiveLeft() {
    _index = _index - 1;
    // With 3 choices, left from 0 gives -1 and then 2. With no choices it stays -1, so an UpdateUI
    // must check both ends before it indexes.
    if (_index < 0) _index = GetMaxValue() - 1;
    UpdateUI();
    ValueUpdated();
}

void OptionsElement_Scroller::ReceiveRight() {
    _index = _index + 1;
    if (_index >= GetMaxValue()) _index = 0;
    UpdateUI();
    ValueUpdated();
}

void OptionsElement_Scroller::Save(Values& values) {
    if (savableValuesId().empty()) return;
    values.SetInt(savableValuesId(), _index);
}

void OptionsElement_Scroller::Load(const Values& values) {
    if (savableValuesId().empty() || !values.HasInt(savableValuesId())) return;
    // The file is outside input: an old or damaged chunk may name a position the list lacks, which
    // would be read past the list's end; it is clamped to the list.
    const LoadedValues loaded = LoadedWhere();
    // For an empty list the clamp below would get the range 0 to -1.
    if (GetMaxValue() < 1) {
        loaded.Warn(savableValuesId(), "names a position in a row without choices",
                    "the row is left as it is");
        return;
    }
    _index = loaded.Clamp(savableValuesId(), values.GetInt(savableValuesId()), 0, GetMaxValue() - 1);
    UpdateUI();
    ValueUpdated();
}

void OptionsElement_Scroller::ShowChoice(std::string choice, bool positionHasChoice) {
    engine::RichTextLabel* label = _text.Get();
    if (!label) {
        engine::Log::Error(
            "Options row \"{}\": no label to show its choice in, so the row shows none; set its "
            "text label.",
            gameObject().name());
        return;
    }
    if (!positionHasChoice) {
        engine::Log::Error(
            "Options row \"{}\": position {} has no choice (the row lists {}); the label keeps "
            "its text.",
            gameObject().name(), _index, GetMaxValue());
        return;
    }
    label->SetText(std::move(choice));
}
