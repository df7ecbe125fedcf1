#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "progression/saving/save_chunk.h"
#include "ui/options/options_element.h"

// What both options screens (the pause menu's page and the main menu's screen) do alike with their
// sub-pages: a vertical list of sub-pages beside the rows of the current one, the focus on either.

// The fields a sub-page has on both screens; each screen's own sub-page adds to them.
struct OptionsSubpage {
    engine::Ref<engine::GameObject> parentObject;              // holds the rows; shown only while current
    engine::Ref<engine::Image> subPageImage;                   // its entry in the list; may be none
    bool hidden = false;                                       // skipped by navigation, hidden at start
    bool disableControlIcons = false;                          // hides the button hints while current
    std::vector<engine::Ref<OptionsElement>> optionsElements;  // in navigation order
};

namespace options_subpages {

// The next (step 1) or previous (step -1) sub-page after `from` that is not hidden, wrapping at the
// ends; `from` itself when every other one is hidden.
template <class Subpage>
int NextVisible(const std::vector<Subpage>& subpages, int from, int step) {
    const int count = static_cast<int>(subpages.size());
    for (int i = 1; i <= count; ++i) {
        const int candidate = ((from + step * i) % count + count) % count;
        if (!subpages[static_cast<size_t>(candidate)].hidden) return candidate;
    }
    return from;
}

// The row at `index`, or none past the list (a sub-page may have no rows).
inline OptionsElement* RowAt(const OptionsSubpage& subpage, int index) {
    if (index < 0 || index >= static_cast<int>(subpage.optionsElements.size())) return nullptr;
    return subpage.optionsElements[static_cast<size_t>(index)].Get();
}

// Moves the hover `step` rows on with wrap-around; GainHover on the new row, and LoseHover on the
// old one when the index changed.
void MoveHover(const OptionsSubpage& subpage, int& optionIndex, int step);

// Every row of every sub-page, sub-page by sub-page in list order, loads from or saves into
// `values`. No values: nothing loads, and the rows save into a fresh record that is then dropped.
template <class Subpage>
void LoadRows(const std::vector<Subpage>& subpages, const SaveChunk::SavableValues* values) {
    if (!values) return;
    for (const Subpage& subpage : subpages)
        for (const engine::Ref<OptionsElement>& row : subpage.optionsElements)
            if (OptionsElement* element = row.Get()) element->Load(*values);
}
template <class Subpage>
void SaveRows(const std::vector<Subpage>& subpages, SaveChunk::SavableValues* values) {
    SaveChunk::SavableValues dropped;
    SaveChunk::SavableValues& into = values ? *values : dropped;
    for (const Subpage& subpage : subpages)
        for (const engine::Ref<OptionsElement>& row : subpage.optionsElements)
            if (OptionsElement* element = row.Get()) element->Save(into);
}

// The display: the current sub-page shows the selected picture on its list entry and its object,
// and each of its rows its hover object exactly when it is hovered and the rows have the focus; the
// others show the deselected picture and hide their object and hover objects. The button hints show
// unless the current sub-page hides them.
struct Look {
    engine::Ref<engine::Sprite> selected;
    engine::Ref<engine::Sprite> deselected;
    const std::vector<engine::Ref<engine::GameObject>>* controlIcons = nullptr;
};
void Show(const OptionsSubpage& subpage, bool current, int optionIndex, bool subpageSelected,
          const Look& look);
template <class Subpage>
void ShowAll(const std::vector<Subpage>& subpages, int subPageIndex, int optionIndex, bool subpageSelected,
             const Look& look) {
    for (size_t i = 0; i < subpages.size(); ++i)
        Show(subpages[i], static_cast<int>(i) == subPageIndex, optionIndex, subpageSelected, look);
}

// On the consoles the quality and resolution rows (rows 1 and 2 of sub-page 2) are taken out of
// navigation and their objects hidden. A list too short for them is logged and left as it is.
bool ConsoleWithoutDisplayRows();
void LogMissingDisplayRows(const char* screen);
template <class Subpage>
void RemoveDisplayRows(std::vector<Subpage>& subpages, engine::GameObject* quality,
                       engine::GameObject* resolution, const char* screen) {
    if (subpages.size() < 3 || subpages[2].optionsElements.size() < 3) {
        LogMissingDisplayRows(screen);
    } else {
        std::vector<engine::Ref<OptionsElement>>& rows = subpages[2].optionsElements;
        rows.erase(rows.begin() + 2);
        rows.erase(rows.begin() + 1);
    }
    if (resolution) resolution->SetActive(false);
    if (quality) quality->SetActive(false);
}

}  // namespace options_subpages
