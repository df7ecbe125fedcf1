/*
 * Builds the sandbox hero's HUD, adds two widgets of the sandbox's own and a popup controller,
 * then starts four coroutines that write the HUD's state to the log at fixed moments. Each
 * coroutine waits for a mark on the unscaled clock, resolves its widget reference again and hands
 * the live widget to a function that turns it into text. Those functions only read: they find
 * boxes, labels and ticks by child index, so they depend on the order in which the widgets'
 * children are laid out. The hero has to exist before his HUD, since the HUD is built around his
 * actor.
 */
#include "content/sandbox/sandbox_hud.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "combat/damage/actor_health_and_death.h"
#include "content/heroes/player_hud.h"
#include "content/sandbox/sandbox_gate.h"
#include "content/sandbox/sandbox_hero_animation.h"
#include "content/sandbox/sandbox_menus.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/runtime/routine.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text_label.h"
#include "foundation/flow/game_time.h"
#include "foundation/utility/coroutine_runner.h"
#include "player/actor/actor.h"
#include "story/conversations/hud_conversation.h"
#include "ui/hud/hud.h"
#include "ui/hud/hud_mission_objectives.h"
#include "ui/hud/hud_popup_controller.h"
#include "ui/hud/hud_slide_in_alert.h"
#include "ui/hud/hud_waypoint.h"
#include "ui/hud/hud_waypoints.h"

namespace veyran::content {
namespace {

// Shown while game time stands still.
class SandboxFreezeNotice : public HUD_Element {
public:
    // Holds no state: the answer follows the game clock's freeze flag at each call.
    bool CanDisplay() const override { return GameTime::TimeFrozen(); }
};

// The dummy's health bar, shown while it stands.
class SandboxTargetBar : public HUD_Element {
public:
    // Null is allowed and means no bar: CanDisplay then stays false, as it does for the fighter
    // built below.
    void SetTarget(Actor_HealthAndDeath* target) { _target = target; }
    bool CanDisplay() const override {
        // Resolved at each call, so a target that was not set, or that no longer resolves, hides
        // the bar just as a dead one does.
        const Actor_HealthAndDeath* target = _target.Get();
        return target && !target->dead();
    }

private:
    engine::Ref<Actor_HealthAndDeath> _target;
};

// Names the elements whose first child, their box, has the wanted active flag. With boxes A on and
// B off, true gives "A" and false gives "B". An element with no child lands in neither list, so
// the two lists together can be shorter than the HUD's own.
std::string Shown(const HUD& hud, bool shown) {
    std::string names;
    for (const engine::Ref<HUD_Element>& element : hud.hudElements()) {
        const HUD_Element* live = element.Get();
        const engine::Transform* box = live ? live->transform().GetChild(0) : nullptr;
        // Compares the box's own flag, not the state inherited from its parents: switching off a
        // parent does not move a widget to the hidden list.
        if (!box || box->gameObject().activeSelf() != shown) continue;
        names += (names.empty() ? "" : ", ") + live->gameObject().name();
    }
    return names.empty() ? "none" : names;
}

// The marks are absolute times, not gaps: after the line at 0.6 s the next wait is 0.9 s, up to
// 1.5 s. If the routine starts late, at 2 s say, the first two conditions already hold and their
// lines come without waiting for the clock. Unscaled time lets the reports go on while game time
// is frozen.
engine::Routine ReportHud(engine::Ref<HUD> hud) {
    for (const float at : {0.6f, 1.5f, 3.5f, 6.5f}) {
        engine::WaitUntil reached{[at] { return engine::Time::unscaledTime() >= at; }};
        co_await std::move(reached);
        const HUD* live = hud.Get();
        // The HUD may have gone during the wait, so the pointer is fetched anew after each one and
        // the routine ends when there is none.
        if (!live) co_return;
        const Actor* actor = live->currentActor();
        const HUD_SlideInAlert* alerts = live->GetElement<HUD_SlideInAlert>();
        engine::Log::Message("HUD of {} shows {}; hidden: {}; slide-in alerts waiting: {}",
                             actor ? actor->gameObject().name() : "nobody", Shown(*live, true),
                             Shown(*live, false), alerts ? alerts->popupQueue().size() : 0);
    }
}

// Unlike Shown, this asks for the whole parent chain, so a box under an inactive parent counts as
// hidden. Null counts as inactive.
bool Active(const engine::GameObject* object) {
    return object && object->activeInHierarchy();
}

// The dialogue box as the player sees it: who speaks and how much of the line has typed out, or the
// answers with the highlighted one.
std::string DialogueBoxState(const HUD_Conversation& widget) {
    // The box sits two levels down, as the first child of the widget's first child. If either is
    // missing the result is "hidden".
    const engine::Transform* root = widget.transform().GetChild(0);
    const engine::Transform* box = root ? root->GetChild(0) : nullptr;
    if (!box || !Active(&box->gameObject())) return "hidden";
    std::string answers;
    // Answers are told apart by structure alone: an active child with an Image, whose own first
    // child carries a text label. The speaker's name label sits at the same depth under child 0,
    // so that child must carry no Image or the name would be listed as an answer.
    for (int i = 0; i < box->childCount(); ++i) {
        const engine::GameObject& slot = box->GetChild(i)->gameObject();
        const auto* image = slot.GetComponent<engine::Image>();
        const engine::Transform* text =
            slot.transform().childCount() ? slot.transform().GetChild(0) : nullptr;
        const auto* label = text ? text->gameObject().GetComponent<engine::RichTextLabel>() : nullptr;
        if (!image || !label || !Active(&slot)) continue;
        // The highlight is recognised by exact colour equality, so the widget has to set this very
        // constant; a tint even slightly off reads as not highlighted.
        const bool highlighted = image->color() == HUD_Conversation::kChoiceHighlight;
        // With "Yes" highlighted beside "No" this builds ["Yes"], "No".
        answers += (answers.empty() ? "" : ", ") + std::string(highlighted ? "[" : "") + "\"" +
                   label->text() + "\"" + (highlighted ? "]" : "");
    }
    // Visible answers take precedence: the speaker and the line are then left out of the report.
    if (!answers.empty()) return "answers " + answers;
    // Relies on the box's layout: child 0 holds the speaker's label as its own first child, and
    // child 1 is the line itself.
    const auto* name = box->GetChild(0)->GetChild(0)->gameObject().GetComponent<engine::RichTextLabel>();
    const auto* line = box->GetChild(1)->gameObject().GetComponent<engine::RichTextLabel>();
    if (!name || !line) return "shown";
    // Cuts the text to what has typed out so far. For "Hello there" with 5 visible characters the
    // report reads "Hello" (5 of 11 characters). The first figure is counted from the cut text, so
    // a limit beyond the line's end does not inflate it.
    const std::string_view shown = engine::CharacterPrefix(line->text(), line->maxVisibleCharacters());
    return fmt::format("{}: \"{}\" ({} of {} characters)", name->text(), shown, engine::CharacterCount(shown),
                       line->characterCount());
}

// Describes each live marker, joined by "; ". An icon at (120, -40) whose distance label reads "35
// m" becomes: on screen at (120, -40), 35 m.
std::string WaypointState(const HUD_Waypoints& widget) {
    const engine::Transform* box = widget.transform().GetChild(0);
    if (!box || !Active(&box->gameObject())) return "hidden";
    std::string markers;
    for (const engine::Ref<HUD_Waypoint>& entry : widget.hudWaypoints()) {
        const HUD_Waypoint* marker = entry.Get();
        if (!marker) continue;
        const engine::Image* icon = marker->waypointImage();
        const engine::Image* arrow = marker->arrowImage();
        const auto* rect = marker->gameObject().GetComponent<engine::RectTransform>();
        // A marker without a RectTransform is still listed, at (0, 0).
        const engine::Vector2 at = rect ? rect->anchoredPosition() : engine::Vector2(0, 0);
        // The arrow is tested first, so a marker with both images enabled is reported as an edge
        // arrow.
        const char* how = arrow && arrow->enabled() ? "edge arrow"
                          : icon && icon->enabled() ? "on screen"
                                                    : "off";
        markers += fmt::format("{}{} at ({:.0f}, {:.0f}), {}", markers.empty() ? "" : "; ", how, at.x, at.y,
                               marker->distanceText() ? marker->distanceText()->text() : "");
    }
    return markers.empty() ? "no marker" : markers;
}

// Waits in the same way as ReportHud, on absolute unscaled times.
engine::Routine ReportDialogueBox(engine::Ref<HUD_Conversation> widget) {
    for (const float at : {20.0f, 21.5f, 23.4f, 25.0f, 26.5f}) {
        engine::WaitUntil reached{[at] { return engine::Time::unscaledTime() >= at; }};
        co_await std::move(reached);
        const HUD_Conversation* live = widget.Get();
        if (!live) co_return;
        engine::Log::Message("Dialogue box: {}", DialogueBoxState(*live));
    }
}

// Runs as a routine of its own, so the loss of one widget ends only that widget's lines and the
// other reports go on.
engine::Routine ReportWaypoints(engine::Ref<HUD_Waypoints> widget) {
    for (const float at : {25.0f, 26.1f, 29.0f, 34.0f, 39.0f}) {
        engine::WaitUntil reached{[at] { return engine::Time::unscaledTime() >= at; }};
        co_await std::move(reached);
        const HUD_Waypoints* live = widget.Get();
        if (!live) co_return;
        engine::Log::Message("Waypoints: {}", WaypointState(*live));
    }
}

// The objectives box as the player sees it: each shown line with its tick, or hidden.
std::string ObjectivesState(const HUD_MissionObjectives& widget) {
    // The widget must have its box as first child.
    const engine::GameObject* box = &widget.transform().GetChild(0)->gameObject();
    if (!Active(box)) return "hidden";
    std::string shown;
    // The box's third child holds the lines; in each line child 0 is the tick and child 1 the
    // label. Without a list the loop does not run and the closing text is returned.
    const engine::Transform* list = box->transform().GetChild(2);
    for (int i = 0; list && i < list->childCount(); ++i) {
        const engine::GameObject& line = list->GetChild(i)->gameObject();
        if (!Active(&line)) continue;
        const auto* group = line.GetComponent<engine::CanvasGroup>();
        const auto* label = line.transform().GetChild(1)->gameObject().GetComponent<engine::RichTextLabel>();
        // A ticked line followed by one still fading in reads: [x] "Find the key"; [ ] "Open the
        // gate" (revealing). A line without a CanvasGroup counts as fully revealed.
        shown += fmt::format("{}[{}] \"{}\"{}", shown.empty() ? "" : "; ",
                             Active(&line.transform().GetChild(0)->gameObject()) ? "x" : " ",
                             label ? label->text() : "", group && group->alpha() < 1 ? " (revealing)" : "");
    }
    // An open box with no active line is kept distinct from "hidden", which means the box itself
    // is off.
    return shown.empty() ? "no line shown yet (a changed line waits 3 s)" : shown;
}

engine::Routine ReportObjectives(engine::Ref<HUD_MissionObjectives> widget) {
    for (const float at : {24.0f, 28.0f, 32.0f, 36.0f, 40.0f}) {
        engine::WaitUntil reached{[at] { return engine::Time::unscaledTime() >= at; }};
        co_await std::move(reached);
        const HUD_MissionObjectives* live = widget.Get();
        if (!live) co_return;
        engine::Log::Message("Objectives box: {}", ObjectivesState(*live));
    }
}
}  // namespace

void BuildSandboxHud(Actor& player, Actor_HealthAndDeath* dummy) {
    PlayerHudOptions options;
    // The pointer is captured by value, so the callback does not depend on this function's
    // parameters staying alive.
    options.ownWidgets = [dummy](engine::GameObject& root) {
        AddHudWidget<SandboxFreezeNotice>(root, "Time-freeze notice");
        // The bar is added even for a null dummy; it then simply never displays.
        AddHudWidget<SandboxTargetBar>(root, "Dummy health bar")->SetTarget(dummy);
    };
    const PlayerHud hud = BuildPlayerHud(player, options);
    {
        // The inner block closes the batch before the reports start. By then AddSandboxPopups has
        // given the controller its parent and its events.
        engine::CreationBatch batch;  // set up before it wakes
        AddSandboxPopups(*hud.root, *AddHudWidget<HUD_PopupController>(*hud.root, "Popups"));
    }
    Corvo::Common::Utility::CoroutineRunner::RunCoroutine(ReportHud(hud.hud));
    Corvo::Common::Utility::CoroutineRunner::RunCoroutine(ReportDialogueBox(hud.dialogue));
    Corvo::Common::Utility::CoroutineRunner::RunCoroutine(ReportWaypoints(hud.waypoints));
    Corvo::Common::Utility::CoroutineRunner::RunCoroutine(ReportObjectives(hud.objectives));
}

// The trigger detector is pushed onto the behaviour list here, while AddSandboxHeroAnimation is
// handed the list itself. The null dummy leaves the HUD without a visible health bar.
Hero BuildSandboxFighter(const engine::Vector3& feet) {
    HeroOptions jory;
    jory.position = feet;
    jory.extra = [](engine::GameObject& hero, std::vector<ActorBehaviour*>& behaviours) {
        behaviours.push_back(AddTriggerDetector(hero));
        AddSandboxHeroAnimation(hero, behaviours);
    };
    const Hero hero = BuildHero(jory);
    BuildSandboxHud(*hero.actor, nullptr);
    return hero;
}

}  // namespace veyran::content
