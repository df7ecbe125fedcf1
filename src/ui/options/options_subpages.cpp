/*
 * Moves the hover between rows and draws a sub-page for the options screens. The indexes belong to
 * the caller: MoveHover changes the one it is given and notifies the rows, while Show reads what
 * it is passed and keeps nothing, so it can be repeated.
 */
#include "ui/options/options_subpages.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/runtime_platform.h"

namespace options_subpages {

void MoveHover(const OptionsSubpage& subpage, int& optionIndex, int step) {
    const int count = static_cast<int>(subpage.optionsElements.size());
    // Without rows the remainder below would divide by zero.
    if (count == 0) return;
    const int previous = optionIndex;
    // The remainder of a negative number is negative in C++, hence the added count: with 4 rows,
    // step -1 from 0 gives -1, then 3.
    optionIndex = ((optionIndex + step) % count + count) % count;
    if (OptionsElement* row = RowAt(subpage, optionIndex)) row->GainHover();
    // In a list of one row the step leads back to the same row, which must not lose the hover it
    // has just gained.
    if (optionIndex != previous)
        if (OptionsElement* row = RowAt(subpage, previous)) row->LoseHover();
}

namespace {
void SetShown(engine::GameObject* object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}
}  // namespace

void Show(const OptionsSubpage& subpage, bool current, int optionIndex, bool subpageSelected,
          const Look& look) {
    if (engine::Image* image = subpage.subPageImage.Get())
        image->SetSprite(current ? look.selected : look.deselected);
    SetShown(subpage.parentObject.Get(), current);
    for (size_t r = 0; r < subpage.optionsElements.size(); ++r)
        if (const OptionsElement* row = subpage.optionsElements[r].Get())
            SetShown(row->hoverObject().Get(),
                     current && subpageSelected && static_cast<int>(r) == optionIndex);
    // The icons are shared between sub-pages, so just the current one sets them; otherwise the
    // last one drawn by ShowAll would decide.
    if (current && look.controlIcons)
        for (const engine::Ref<engine::GameObject>& icon : *look.controlIcons)
            SetShown(icon.Get(), !subpage.disableControlIcons);
}

bool ConsoleWithoutDisplayRows() {
    const engine::RuntimePlatform platform = engine::Input::platform();
    return platform == engine::RuntimePlatform::Switch || platform == engine::RuntimePlatform::XboxOne ||
           platform == engine::RuntimePlatform::PS4;
}

void LogMissingDisplayRows(const char* screen) {
    engine::Log::Error(
        "{}: sub-page 2 has no quality and resolution rows at positions 1 and 2 to take out on this console; "
        "its rows stay as they are.",
        screen);
}

}  // namespace options_subpages
