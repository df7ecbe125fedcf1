/*
 * Lays out the options screen for both the main menu and the pause menu, and logs what the player
 * sees and changes on it. Each sub-page is opened first, which appends it to the parts under
 * construction, and its rows are then added to the last entry, so a page has to be filled before
 * the next one is opened. The finished parts go back to the caller, who wires them to its own
 * menu. The log side is a separate component that knows the menu only through two callbacks and
 * compares their answers with those of the previous frame.
 */
#include "content/options/options_rows.h"

#include <fmt/format.h>

#include <map>
#include <string>
#include <utility>

#include "content/assets/ui_element.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text_label.h"
#include "foundation/localisation/lingva_data.h"
#include "foundation/localisation/lingva_language.h"
#include "foundation/utility/global_references.h"
#include "player/multiplayer/options_element_multiplayer.h"
#include "ui/options/options_element_actions.h"
#include "ui/options/options_element_language.h"
#include "ui/options/options_element_quality.h"
#include "ui/options/options_element_resolution.h"
#include "ui/options/options_element_setting_sliders.h"
#include "ui/options/options_element_toggles.h"
#include "ui/options/subpage_controller.h"

namespace veyran::content {
namespace {

using Corvo::Lingva::LingvaData;
using Corvo::Lingva::LingvaLanguage;

// Each language's name as its speakers write it, in language-number order.
constexpr const char* kLanguageNames[] = {
    "English",  "Français", "Italiano", "Deutsch", "Español", "Español (Latinoamérica)", "Português (Brasil)",
    "简体中文", "Русский",  "日本語",   "العربية", "Polski"};
// The quality row receives its texts in this order, so an entry's position is the index it has in
// that row's list.
constexpr const char* kQualityNames[] = {"High", "Medium", "Low"};

// A name shown alike in every language (the languages' own names, the quality levels).
LingvaData* Name(const std::string& id, const char* text) {
    // Looking the asset up first lets a second options screen share the texts of the first instead
    // of creating the same id again.
    if (auto* found = engine::Assets::Find<LingvaData>(id)) return found;
    auto* name = engine::Assets::Create<LingvaData>(id);
    name->uniqueID = id;
    // The same text is entered once per language, in language-number order, so a change of
    // language leaves it as it is.
    for (int language = 0; language < Corvo::Lingva::kLingvaLanguageCount; ++language)
        name->lines.push_back({static_cast<LingvaLanguage>(language), text});
    return name;
}

struct Row {
    engine::GameObject* object;
    OptionsElement* element;
};

// Places a row by the number of rows already in the list, so the list passed in must be the one of
// this page. With two rows present, the third gets top 1 - 0.15 * 2 = 0.70 and bottom 0.58, which
// leaves a gap of 0.03 to the next. Six rows fit; a seventh would reach from 0.10 down to -0.02,
// below the page.
template <class Element>
Element* AddRow(engine::GameObject& page, const std::string& label, const std::string& id,
                std::vector<engine::Ref<OptionsElement>>& rows) {
    const float top = 1 - 0.15f * static_cast<float>(rows.size());
    engine::RectTransform* rect = UIElement(page, label, {0, top - 0.12f}, {1, top});
    auto* element = rect->gameObject().AddComponent<Element>();
    element->SetSavableValuesId(id);
    engine::RectTransform* hover = UIElement(rect->gameObject(), "Hover", {0, 0}, {1, 1});
    hover->gameObject().AddComponent<engine::Label>()->SetText("> " + label);
    // The marked copy of the label starts hidden and is handed to the element, which would
    // otherwise begin with every row looking selected.
    hover->gameObject().SetActive(false);
    element->SetHoverObject(&hover->gameObject());
    rows.push_back(element);
    return element;
}

// Adds a slider row with one pip for each value from 0 to the maximum inclusive, so a maximum of 4
// makes five pips. They start at the middle of the row and step by 0.05: with a maximum of 9 the
// last pip spans 0.95 to 0.99, and a larger maximum would run past the row's right edge.
template <class Slider>
void AddSlider(engine::GameObject& page, const std::string& label, const std::string& id, int maximum,
               std::vector<engine::Ref<OptionsElement>>& rows) {
    auto* slider = AddRow<Slider>(page, label, id, rows);
    slider->SetMaxValue(maximum);
    // The two sprites are shared by name: the first slider creates them and later ones find them.
    engine::Sprite* lit = engine::Assets::Find<engine::Sprite>("UI/Options/PipLit");
    if (!lit) lit = engine::Assets::Create<engine::Sprite>("UI/Options/PipLit");
    engine::Sprite* unlit = engine::Assets::Find<engine::Sprite>("UI/Options/PipUnlit");
    if (!unlit) unlit = engine::Assets::Create<engine::Sprite>("UI/Options/PipUnlit");
    slider->SetSprites(lit, unlit);
    std::vector<engine::Ref<engine::Image>> pips;
    OptionsElement_Slider* row = slider;
    for (int p = 0; p <= maximum; ++p) {
        const float left = 0.5f + 0.05f * static_cast<float>(p);
        engine::RectTransform* pip =
            UIElement(row->gameObject(), fmt::format("Pip{}", p), {left, 0}, {left + 0.04f, 1});
        pips.push_back(pip->gameObject().AddComponent<engine::Image>());
    }
    slider->SetSliderImages(std::move(pips));
}

engine::RichTextLabel* ChoiceLabel(OptionsElement& row) {
    return UIElement(row.gameObject(), "Choice", {0.5f, 0}, {1, 1})
        ->gameObject()
        .AddComponent<engine::RichTextLabel>();
}

// Takes the base type so that any toggle row returned by AddRow can be passed straight in. The two
// labels share the right half of the row, On from 0.5 to 0.7 and Off from 0.75 to 0.95.
OptionsElement_Toggle* AddToggle(OptionsElement_Toggle* toggle) {
    engine::GameObject& object = toggle->gameObject();
    auto* on = UIElement(object, "On", {0.5f, 0}, {0.7f, 1})->gameObject().AddComponent<engine::Label>();
    on->SetText("On");
    auto* off = UIElement(object, "Off", {0.75f, 0}, {0.95f, 1})->gameObject().AddComponent<engine::Label>();
    off->SetText("Off");
    toggle->SetLabels(on, off);
    return toggle;
}

engine::GameObject* Subpage(engine::GameObject& parent, const std::string& name, OptionsScreenParts& parts) {
    const float top = 1 - 0.12f * static_cast<float>(parts.subpages.size());
    engine::RectTransform* entry = UIElement(parent, "Entry" + name, {0, top - 0.1f}, {0.25f, top});
    entry->gameObject().AddComponent<engine::Label>()->SetText(name);
    engine::RectTransform* rows = UIElement(parent, "Subpage" + name, {0.3f, 0}, {1, 1});
    OptionsSubpage subpage;
    subpage.parentObject = &rows->gameObject();
    subpage.subPageImage = entry->gameObject().AddComponent<engine::Image>();
    parts.subpages.push_back(std::move(subpage));
    parts.subpageNames.push_back(name);
    return &rows->gameObject();
}

}  // namespace

// A null menu selects the pause menu's set of pages, any other value the main menu's. The first
// four pages are the same in both, so their indices agree. In the main menu the Back page has to
// stay last, because the scene searches the last sub-page for the row that leads back to the menu.
OptionsScreenParts BuildOptionsRows(engine::GameObject& parent, MainMenu_Options* mainMenuOptions) {
    OptionsScreenParts parts;

    engine::GameObject* general = Subpage(parent, "General", parts);
    {
        // This reference points into the list of sub-pages, and opening another page may move that
        // list in memory. It is therefore kept to this block and fetched again for the next page.
        auto& rows = parts.subpages.back().optionsElements;
        auto* language = AddRow<OptionsElement_Language>(*general, "Language", "language", rows);
        language->SetText(ChoiceLabel(*language));
        std::vector<OptionsElement_Language::LingvaWrapper> names;
        for (const char* name : kLanguageNames)
            names.push_back({Name(std::string("Text/Languages/") + name, name)});
        language->SetLingvas(std::move(names));
        AddSlider<OptionsElement_CameraSensitivity>(*general, "Camera sensitivity", "cameraSensitivity", 4,
                                                    rows);
        AddToggle(AddRow<OptionsElement_Rumble>(*general, "Rumble", "rumble", rows));
        AddRow<OptionsElement_Controller>(*general, "Controller", "", rows)
            ->SetMainMenuOptions(mainMenuOptions);
    }

    engine::GameObject* controller = Subpage(parent, "Controller", parts);
    {
        auto& rows = parts.subpages.back().optionsElements;
        AddRow<OptionsElement_ControllerBack>(*controller, "Back", "", rows)
            ->SetMainMenuOptions(mainMenuOptions);
        std::vector<Subpage_Controller::ControllerPage> pictures;
        // Without the global references the list stays empty, and the page still gets its Back row
        // and its component.
        if (const GlobalReferences* globals = GlobalReferences::instance()) {
            const std::pair<const char*, engine::Ref<Corvo::Common::Input::InputDeviceData>> devices[] = {
                {"Keyboard", globals->keyboardDevice}, {"Gamepad", globals->xInputDevice}};
            for (const auto& [name, device] : devices) {
                // The pictures all fill the same lower 0.7 of the page, clear of the Back row,
                // which ends at 0.88.
                engine::RectTransform* picture =
                    UIElement(*controller, std::string(name) + "Layout", {0, 0}, {1, 0.7f});
                picture->gameObject().AddComponent<engine::Label>()->SetText(std::string(name) + " layout");
                pictures.push_back({&picture->gameObject(), {device}});
            }
        }
        // The pictures are listed before the sub-page wakes, so its creation hides them.
        controller->SetActive(false);
        controller->AddComponent<Subpage_Controller>()->SetControllerPages(std::move(pictures));
        controller->SetActive(true);
    }

    engine::GameObject* display = Subpage(parent, "Display", parts);
    {
        auto& rows = parts.subpages.back().optionsElements;
        AddSlider<OptionsElement_Brightness>(*display, "Brightness", "brightness", 9, rows);
        auto* quality = AddRow<OptionsElement_Quality>(*display, "Quality", "quality", rows);
        quality->SetText(ChoiceLabel(*quality));
        std::vector<OptionsElement_Quality::LingvaWrapper> levels;
        for (const char* level : kQualityNames)
            levels.push_back({Name(std::string("Text/Quality/") + level, level)});
        quality->SetLingvas(std::move(levels));
        auto* resolution = AddRow<OptionsElement_Resolution>(*display, "Resolution", "resolution", rows);
        resolution->SetText(ChoiceLabel(*resolution));
        // The caller gets these two objects by themselves, since it hands them to its menu as the
        // display settings.
        parts.qualitySetting = &quality->gameObject();
        parts.resolutionSetting = &resolution->gameObject();
    }

    engine::GameObject* audio = Subpage(parent, "Audio", parts);
    {
        auto& rows = parts.subpages.back().optionsElements;
        AddSlider<OptionsElement_Music>(*audio, "Music", "music", 9, rows);
        AddSlider<OptionsElement_SoundFX>(*audio, "Effects", "soundFX", 9, rows);
    }

    if (!mainMenuOptions) {
        // The pause menu's own sub-pages: skipping the tutorial, the way back to the main menu, and
        // the two-player switch, offered only in two-player mode (at 6, where the page looks for it).
        engine::GameObject* tutorial = Subpage(parent, "Tutorial", parts);
        AddRow<OptionsElement_Tutorial>(*tutorial, "Skip the tutorial", "",
                                        parts.subpages.back().optionsElements);
        engine::GameObject* quit = Subpage(parent, "Quit", parts);
        AddRow<OptionsElement_QuitToMenu>(*quit, "Quit to the main menu", "",
                                          parts.subpages.back().optionsElements);
        engine::GameObject* players = Subpage(parent, "Two players", parts);
        AddToggle(AddRow<OptionsElement_Multiplayer>(*players, "Two players", "",
                                                     parts.subpages.back().optionsElements));
    } else {
        engine::GameObject* back = Subpage(parent, "Back", parts);
        AddRow<OptionsElement_BackToMenu>(*back, "Back to the menu", "",
                                          parts.subpages.back().optionsElements);
        // This is the entry in the left column, not the row inside the page.
        parts.backButton = &parts.subpages.back().subPageImage->gameObject();
    }
    return parts;
}

namespace {

// A row's value as the log tells it.
std::string Shown(const OptionsElement& row) {
    // Sliders give their number, toggles on or off, and scrollers the text on their label. Rows of
    // other kinds, and scrollers without a label, give an empty string, which the report takes as
    // nothing to tell.
    if (const auto* slider = dynamic_cast<const OptionsElement_Slider*>(&row))
        return std::to_string(slider->currentValue());
    if (const auto* toggle = dynamic_cast<const OptionsElement_Toggle*>(&row))
        return toggle->toggleIsActive() ? "on" : "off";
    if (const auto* scroller = dynamic_cast<const OptionsElement_Scroller*>(&row))
        if (const engine::RichTextLabel* label = scroller->text().Get()) return label->text();
    return {};
}

// Polls the screen once a frame and logs differences, so the rows and menus need no reporting code
// of their own. It works in the late update, after the frame's input has been handled, and so sees
// the state the frame ended with.
class OptionsReport : public engine::Component {
public:
    // Has to be called before the first late update, which calls both functions without checking
    // that they are set.
    void Watch(std::vector<std::string> names, std::function<OptionsFocus()> focus,
               std::function<std::vector<const OptionsSubpage*>()> subpages) {
        _names = std::move(names);
        _focus = std::move(focus);
        _subpages = std::move(subpages);
    }

private:
    void LateUpdate() override {
        // The list is asked for anew each frame and its pointers are not kept, so a menu may
        // replace its sub-pages between frames.
        const std::vector<const OptionsSubpage*> subpages = _subpages();
        const OptionsFocus focus = _focus();
        // Each time the screen comes up it tells every value once; while it is up, each change.
        const bool opened = focus.shown && !_wasShown;
        _wasShown = focus.shown;
        for (const OptionsSubpage* subpage : subpages)
            for (const engine::Ref<OptionsElement>& ref : subpage->optionsElements) {
                const OptionsElement* row = ref.Get();
                if (!row) continue;
                std::string value = Shown(*row);
                // The last value is remembered by the row's object name, so rows that show a value
                // need distinct names. Two sharing a name but differing in value would overwrite
                // each other here and be logged again every frame.
                std::string& last = _values[row->gameObject().name()];
                if (!value.empty() && focus.shown && (opened || value != last))
                    engine::Log::Message("Options: {} {}", row->gameObject().name(), value);
                // Stored even while the screen is hidden. A change made in that time is not logged
                // when it happens, but the next opening tells all values anyway.
                last = std::move(value);
            }
        std::string line;
        // An index outside the list leaves the line empty, just as a hidden screen does.
        if (focus.shown && focus.subpage >= 0 && focus.subpage < static_cast<int>(subpages.size())) {
            const std::string name = focus.subpage < static_cast<int>(_names.size())
                                         ? _names[static_cast<size_t>(focus.subpage)]
                                         : "?";
            // Brackets mark where the selection is: "[Audio]" while choosing a sub-page, "Audio >
            // [Music]" once inside it.
            line = focus.rows ? name : "[" + name + "]";
            if (focus.rows) {
                const auto& rows = subpages[static_cast<size_t>(focus.subpage)]->optionsElements;
                if (focus.row >= 0 && focus.row < static_cast<int>(rows.size()))
                    if (const OptionsElement* row = rows[static_cast<size_t>(focus.row)].Get())
                        line += " > [" + row->gameObject().name() + "]";
            }
        }
        // An empty line is remembered but not logged, so closing the screen is silent and
        // reopening it at the same place logs that place again.
        if (line == _shown) return;
        _shown = line;
        if (!line.empty()) engine::Log::Message("Options: {}", line);
    }

    std::vector<std::string> _names;
    std::function<OptionsFocus()> _focus;
    std::function<std::vector<const OptionsSubpage*>()> _subpages;
    std::map<std::string, std::string> _values;
    std::string _shown;
    bool _wasShown = false;
};

}  // namespace

// The component keeps both functions for as long as it lives, so whatever they capture must live
// as long as the root. The main menu captures its options component, which sits on that same root.
void AddOptionsReport(engine::GameObject& root, std::vector<std::string> subpageNames,
                      std::function<OptionsFocus()> focus,
                      std::function<std::vector<const OptionsSubpage*>()> subpages) {
    root.AddComponent<OptionsReport>()->Watch(std::move(subpageNames), std::move(focus), std::move(subpages));
}

}  // namespace veyran::content
