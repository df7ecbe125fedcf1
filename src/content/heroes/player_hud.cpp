#include "content/heroes/player_hud.h"

#include <fmt/format.h>

#include <utility>
#include <vector>

#include "engine/audio/audio_emitter.h"
#include "engine/core/curve.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/prefab.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/slider.h"
#include "forms/transformation/hud_alien.h"
#include "forms/transformation/hud_alien_ability_detection.h"
#include "foundation/localisation/lingva_data.h"
#include "player/actor/actor.h"
#include "progression/economy/hud_consumable_clocks.h"
#include "story/conversations/hud_cell_phone.h"
#include "story/conversations/hud_conversation.h"
#include "ui/hud/hud.h"
#include "ui/hud/hud_coins.h"
#include "ui/hud/hud_enemy_health_bar.h"
#include "ui/hud/hud_enemy_health_bars.h"
#include "ui/hud/hud_extra_control_element.h"
#include "ui/hud/hud_extra_controls.h"
#include "ui/hud/hud_global.h"
#include "ui/hud/hud_minimap.h"
#include "ui/hud/hud_mission_objectives.h"
#include "ui/hud/hud_slide_in_alert.h"
#include "ui/hud/hud_waypoint.h"
#include "ui/hud/hud_waypoints.h"

namespace veyran::content {
namespace {

engine::GameObject* Root(const std::string& name) {
    engine::GameObject* root = engine::GameObject::Create(name);
    root->AddComponent<engine::RectTransform>();
    return root;
}

template <class T>
T* Part(engine::GameObject& parent, const std::string& name) {
    return HudChild(parent, name)->AddComponent<T>();
}

// The dialogue box: a name plate and the line, two answer slots, the next button; the subtitle box.
void LayOutDialogueBox(HUD_Conversation& widget) {
    engine::GameObject& box = widget.transform().GetChild(0)->gameObject();
    HUD_Conversation::Layout layout;
    layout.speakObject = HudChild(box, "Dialogue box");
    layout.speakerObject = HudChild(*layout.speakObject, "Name plate");
    layout.nameText = Part<engine::RichTextLabel>(*layout.speakerObject, "Name");
    layout.speakText = Part<engine::RichTextLabel>(*layout.speakObject, "Line");
    layout.cutsceneSpeakObject = HudChild(box, "Subtitle box");
    layout.cutsceneSpeakText = Part<engine::RichTextLabel>(*layout.cutsceneSpeakObject, "Subtitle");
    for (int slot = 1; slot <= 2; ++slot) {
        engine::GameObject* answer = HudChild(*layout.speakObject, "Answer " + std::to_string(slot));
        layout.choiceObjects.push_back(answer);
        layout.choiceTexts.push_back(Part<engine::RichTextLabel>(*answer, "Text"));
        layout.choiceImages.push_back(answer->AddComponent<engine::Image>());
    }
    layout.nextButton = HudChild(*layout.speakObject, "Next button");
    widget.SetLayout(layout);
}

// One waypoint marker: the icon, the edge arrow and the distance below them; one template for every
// scene that builds this HUD.
const engine::Prefab* WaypointMarker() {
    constexpr const char* kName = "HUD/WaypointMarker";
    if (auto* found = engine::Assets::Find<engine::Prefab>(kName)) return found;
    return engine::Assets::Create<engine::Prefab>(kName, [](engine::GameObject& root) {
        root.AddComponent<engine::RectTransform>();
        auto* marker = root.AddComponent<HUD_Waypoint>();
        marker->SetWaypointImage(Part<engine::Image>(root, "Icon"));
        marker->SetArrowImage(Part<engine::Image>(root, "Arrow"));
        marker->SetDistanceText(Part<engine::RichTextLabel>(root, "Distance"));
    });
}

// An enemy's health bar: the fader on its root, the health and the trailing damage bar, the crit
// marker popping to twice its size and settling back over its 2 s. The elite bar is the same bar
// under its own name, for its own art.
const engine::Prefab* EnemyHealthBar(bool elite) {
    const char* kName = elite ? "HUD/EliteEnemyHealthBar" : "HUD/EnemyHealthBar";
    if (auto* found = engine::Assets::Find<engine::Prefab>(kName)) return found;
    return engine::Assets::Create<engine::Prefab>(kName, [](engine::GameObject& root) {
        root.AddComponent<engine::RectTransform>();
        auto* bar = root.AddComponent<HUD_EnemyHealthBar>();
        bar->SetFader(root.AddComponent<engine::CanvasGroup>());
        bar->SetDamageBar(Part<engine::Slider>(root, "Damage bar"));
        bar->SetBar(Part<engine::Slider>(root, "Health bar"));
        bar->SetCrit(HudChild(root, "Crit")->GetComponent<engine::RectTransform>());
        bar->SetCritCurve(engine::AnimationCurve({{0, 0}, {0.15f, 2}, {0.4f, 1}, {1.6f, 1}, {2, 0}}));
    });
}

// One button hint of the extra-controls row: the button's icon and the text beside it; one template
// for every scene that builds this HUD.
const engine::Prefab* ExtraControl() {
    constexpr const char* kName = "HUD/ExtraControl";
    if (auto* found = engine::Assets::Find<engine::Prefab>(kName)) return found;
    return engine::Assets::Create<engine::Prefab>(kName, [](engine::GameObject& root) {
        root.AddComponent<engine::RectTransform>();
        auto* element = root.AddComponent<HUD_ExtraControlElement>();
        element->SetIcon(Part<engine::Image>(root, "Icon"));
        element->SetText(Part<engine::RichTextLabel>(root, "Text"));
    });
}

// One minimap icon: a picture; one template for every scene that builds this HUD.
const engine::Prefab* MinimapIcon() {
    constexpr const char* kName = "HUD/MinimapIcon";
    if (auto* found = engine::Assets::Find<engine::Prefab>(kName)) return found;
    return engine::Assets::Create<engine::Prefab>(kName, [](engine::GameObject& root) {
        root.AddComponent<engine::RectTransform>();
        root.AddComponent<engine::Image>();
    });
}

// The minimap's round art: the icons of plain markers inside its mask, the edge markers' above it.
// The frame the edge markers are held in is the art's, about 45 units from its centre; 1.5 units a
// metre puts the 30 m of the edge markers at the rim.
void LayOutMinimap(HUD_Minimap& minimap) {
    engine::GameObject& frame = minimap.transform().GetChild(0)->gameObject();
    minimap.SetIconParents(HudChild(frame, "Masked icons"), HudChild(frame, "Edge icons"));
    minimap.SetIconPrefab(MinimapIcon());
    minimap.SetPositionMultiplier(1.5f);
    minimap.SetPositionOffset({0, 0});
}

// The objectives box: a header pair and three lines, each with its tick and its label.
void LayOutObjectives(HUD_MissionObjectives& widget) {
    engine::GameObject& box = widget.transform().GetChild(0)->gameObject();
    auto* header = HudChild(box, "Header")->AddComponent<engine::CanvasGroup>();
    auto* headerNew = HudChild(box, "Header new")->AddComponent<engine::CanvasGroup>();
    engine::GameObject* list = HudChild(box, "Lines");
    std::vector<engine::Ref<engine::GameObject>> lines, ticks;
    std::vector<engine::Ref<engine::RichTextLabel>> labels;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* line = HudChild(*list, fmt::format("Line {}", i + 1));
        line->AddComponent<engine::CanvasGroup>();
        lines.emplace_back(line);
        ticks.emplace_back(HudChild(*line, "Tick"));
        labels.emplace_back(HudChild(*line, "Label")->AddComponent<engine::RichTextLabel>());
    }
    widget.SetLines(std::move(lines), std::move(ticks), std::move(labels));
    widget.SetHeaders(header, headerNew);
}

// The purse in a box that slides down from the top edge, the saving icon beside it.
engine::RichTextLabel* LayOutCoinCounter(HUD_Coins& counter) {
    engine::GameObject& box = counter.transform().GetChild(0)->gameObject();
    counter.SetCoinBox(box.GetComponent<engine::RectTransform>());
    auto* text = HudChild(box, "Coin text")->AddComponent<engine::RichTextLabel>();
    counter.SetCoinText(text);
    counter.SetSaveIcon(HudChild(box, "Saving icon")->GetComponent<engine::RectTransform>());
    counter.SetMotionCurve(engine::AnimationCurve::Linear(0, 0, 1, 1));
    counter.SetMotionRange({80, -40});
    counter.SetSaveIconRange({80, -40});
    return text;
}

// The alert box slides in from off the left edge to just inside it.
void LayOutSlideInAlerts(HUD_SlideInAlert& alerts) {
    engine::GameObject& box = alerts.transform().GetChild(0)->gameObject();
    alerts.SetSlider(box.GetComponent<engine::RectTransform>());
    alerts.SetTitleText(HudChild(box, "Title")->AddComponent<engine::RichTextLabel>());
    alerts.SetBodyText(HudChild(box, "Body")->AddComponent<engine::RichTextLabel>());
    alerts.SetIcon(HudChild(box, "Icon")->AddComponent<engine::Image>());
    alerts.SetSlideCurve(engine::AnimationCurve::Linear(0, 0, 1, 1));
    alerts.SetPositionRange({-420, 24});
}

// One radial clock per boost, filled by the share of its time left.
void LayOutBoostClocks(HUD_ConsumableClocks& clocks) {
    engine::GameObject& box = clocks.transform().GetChild(0)->gameObject();
    auto clock = [&box](const char* name) {
        engine::GameObject* object = HudChild(box, name);
        return std::pair{object, object->AddComponent<engine::Image>()};
    };
    auto [power, powerImage] = clock("Power clock");
    clocks.SetPowerClock(power, powerImage);
    auto [luck, luckImage] = clock("Luck clock");
    clocks.SetLuckClock(luck, luckImage);
    auto [health, healthImage] = clock("Health clock");
    clocks.SetHealthClock(health, healthImage);
}

}  // namespace

namespace {
// The hint's picture for a locked form, one asset for every HUD.
engine::Sprite* MysterySprite() {
    if (engine::Sprite* sprite = engine::Assets::Find<engine::Sprite>("Sprite/AlienMystery")) return sprite;
    return engine::Assets::Create<engine::Sprite>("Sprite/AlienMystery");
}
}  // namespace

engine::GameObject* HudChild(engine::GameObject& parent, const std::string& name) {
    engine::GameObject* child = engine::GameObject::Create(name);
    child->transform().SetParent(&parent.transform(), false);
    child->AddComponent<engine::RectTransform>();
    return child;
}

PlayerHud BuildPlayerHud(Actor& player, const PlayerHudOptions& options) {
    engine::GameObject* global = Root("Global HUD");
    global->AddComponent<HUD_Global>()->SetCanvas(global->AddComponent<engine::Canvas>());
    AddHudWidget<HUD_Element>(*global, "Shared notices");

    PlayerHud built;
    built.root = Root("HUD P1");
    engine::GameObject& root = *built.root;
    built.hud = root.AddComponent<HUD>();
    built.hud->SetCanvas(root.AddComponent<engine::Canvas>());
    HUD_Alien* formPanel = AddHudWidget<HUD_Alien>(root, "Form panel");
    engine::GameObject* healthBars =
        HudChild(formPanel->transform().GetChild(0)->gameObject(), "Health bars");
    formPanel->SetHpBarParent(healthBars->GetComponent<engine::RectTransform>());
    built.alerts = AddHudWidget<HUD_SlideInAlert>(root, "Slide-in alerts");
    LayOutSlideInAlerts(*built.alerts);
    built.extraControls = AddHudWidget<HUD_ExtraControls>(root, "Extra controls");
    built.extraControls->SetRow(HudChild(built.extraControls->transform().GetChild(0)->gameObject(), "Row"));
    built.extraControls->SetControlTemplate(ExtraControl());
    auto* phone = built.phone = AddHudWidget<HUD_CellPhone>(root, "Phone");
    auto* ring = phone->gameObject().AddComponent<engine::AudioEmitter>();
    ring->eventPath = "event:/UI/Phone/Ring";
    phone->SetRingingEmitter(ring);
    phone->SetAnswerLingva(engine::Assets::Find<Corvo::Lingva::LingvaData>("Text/Phone/Answer"));
    auto* hint = AddHudWidget<HUD_AlienAbilityDetection>(root, "Ability hint");
    hint->SetIconImage(
        HudChild(hint->transform().GetChild(0)->gameObject(), "Icon")->AddComponent<engine::Image>());
    hint->SetMysterySprite(MysterySprite());
    if (options.ownWidgets) options.ownWidgets(root);
    built.dialogue = AddHudWidget<HUD_Conversation>(root, "Dialogue box");
    LayOutDialogueBox(*built.dialogue);
    built.waypoints = AddHudWidget<HUD_Waypoints>(root, "Waypoints");
    built.waypoints->SetCanvas(root.GetComponent<engine::RectTransform>());
    built.waypoints->SetWaypointPrefab(WaypointMarker());
    built.waypoints->SetWaypointParent(&built.waypoints->transform().GetChild(0)->gameObject());
    built.objectives = AddHudWidget<HUD_MissionObjectives>(root, "Objectives box");
    LayOutObjectives(*built.objectives);
    built.coins = AddHudWidget<HUD_Coins>(root, "Coin counter");
    built.coinText = LayOutCoinCounter(*built.coins);
    built.clocks = AddHudWidget<HUD_ConsumableClocks>(root, "Boost clocks");
    LayOutBoostClocks(*built.clocks);
    built.minimap = AddHudWidget<HUD_Minimap>(root, "Minimap");
    LayOutMinimap(*built.minimap);
    auto* enemyBars = built.enemyBars = AddHudWidget<HUD_EnemyHealthBars>(root, "Enemy health bars");
    enemyBars->SetHealthBarPrefab(EnemyHealthBar(false));
    enemyBars->SetEliteHealthBarPrefab(EnemyHealthBar(true));
    enemyBars->SetParent(
        enemyBars->transform().GetChild(0)->gameObject().GetComponent<engine::RectTransform>());
    built.hud->SetCurrentActor(&player);
    return built;
}

}  // namespace veyran::content
