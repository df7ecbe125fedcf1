#include "content/game/game_hud.h"

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "content/heroes/player_hud.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/component.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text_label.h"
#include "foundation/localisation/lingva_data.h"
#include "player/actor/actor.h"
#include "story/conversations/hud_cell_phone.h"
#include "story/missions/mission_data.h"
#include "ui/hud/hud_coins.h"
#include "ui/hud/hud_enemy_health_bar.h"
#include "ui/hud/hud_enemy_health_bars.h"
#include "ui/hud/hud_extra_controls.h"
#include "ui/hud/hud_missions.h"
#include "ui/hud/hud_slide_in_alert.h"

namespace veyran::content {
namespace {

using Corvo::Lingva::LingvaData;

LingvaData* Text(const char* id) {
    return engine::Assets::Find<LingvaData>(id);
}

// Tells the log what the HUD puts in front of the player: each slide-in alert as it arrives, each
// mission banner as it appears, the coin counter as it slides in, the phone as it starts and
// stops ringing, and each enemy's health bar as it first shows.
class GameHudReport : public engine::Component {
public:
    void Watch(const PlayerHud& hud, HUD_Missions* banner, engine::RichTextLabel* bannerLine,
               engine::RichTextLabel* bannerName) {
        _alerts = hud.alerts;
        _enemyBars = hud.enemyBars;
        _coins = hud.coins;
        _coinText = hud.coinText;
        _phone = hud.phone;
        _extraControls = hud.extraControls;
        _banner = banner;
        _bannerLine = bannerLine;
        _bannerName = bannerName;
    }

private:
    void LateUpdate() override {
        ReportSlideInAlerts();
        ReportBanner();
        ReportCoins();
        ReportPhone();
        ReportEnemyBars();
    }

    // A bar is told once, the first frame it shows, with what it shows; a fight of many hits
    // tells each enemy once.
    void ReportEnemyBars() {
        const HUD_EnemyHealthBars* bars = _enemyBars.Get();
        if (!bars) return;
        for (const engine::Ref<HUD_EnemyHealthBar>& entry : bars->currentHealthBars()) {
            const HUD_EnemyHealthBar* bar = entry.Get();
            if (!bar || !bar->IsVisible() || !bar->parentActor()) continue;
            bool told = false;
            for (const engine::Ref<const HUD_EnemyHealthBar>& seen : _barsTold)
                told = told || seen.Get() == bar;
            if (told) continue;
            _barsTold.emplace_back(bar);
            engine::Log::Message("HUD: a health bar shows over {} at {:.0f}%",
                                 bar->parentActor()->gameObject().name(), 100 * bar->barValue());
        }
        std::erase_if(_barsTold,
                      [](const engine::Ref<const HUD_EnemyHealthBar>& seen) { return !seen.Get(); });
    }

    // Told as each alert begins, from the payload it shows.
    void ReportSlideInAlerts() {
        const HUD_SlideInAlert* alerts = _alerts.Get();
        if (!alerts || alerts->alertsStarted() == _alertsSeen) return;
        _alertsSeen = alerts->alertsStarted();
        if (const auto* alert = alerts->currentAlert())
            engine::Log::Message("HUD: slide-in alert \"{}\"",
                                 LingvaData::ToText(alert->GetObject<LingvaData>("TitleLingva")));
    }

    void ReportBanner() {
        const HUD_Missions* banner = _banner.Get();
        if (!banner) return;
        // The banner takes its alert off the front of the queue a little before it shows it; the
        // one last seen at the front is the one on show.
        const auto& queue = banner->alertQueue();
        const std::shared_ptr<HUD_Missions::Alert> front = queue.empty() ? nullptr : queue.front();
        if (_front && _front != front) _playing = _front;
        _front = front;
        const bool shown = banner->alertActive();
        if (shown && !_bannerShown) {
            const engine::RichTextLabel* line = _bannerLine.Get();
            const engine::RichTextLabel* name = _bannerName.Get();
            std::string mission = name ? name->text() : std::string();
            // A mission without a localised name leaves the second line blank; the log still names it.
            if (const MissionData* data = _playing ? _playing->mission.Get() : nullptr;
                mission.empty() && data)
                mission = data->missionName;
            engine::Log::Message("HUD: mission banner \"{}\"{}", line ? line->text() : std::string(),
                                 mission.empty() ? std::string() : fmt::format(": \"{}\"", mission));
        }
        _bannerShown = shown;
    }

    void ReportCoins() {
        const HUD_Coins* coins = _coins.Get();
        if (!coins) return;
        const bool out = coins->currentPosition() > 0;
        if (out && !_coinsOut) {
            const engine::RichTextLabel* text = _coinText.Get();
            engine::Log::Message("HUD: the coin counter slides in showing {} coins",
                                 text ? text->text() : std::string("?"));
        }
        _coinsOut = out;
    }

    // The answer prompt is told as the row shows it: the hint's own label, not the phone's text asset.
    void ReportPhone() {
        const HUD_CellPhone* phone = _phone.Get();
        if (!phone) return;
        const bool ringing = phone->ringActive();
        if (ringing && !_ringing) {
            std::string prompt = "(no prompt)";
            if (const HUD_ExtraControls* row = _extraControls.Get(); row && !row->controls().empty())
                if (const engine::GameObject* hint = row->controls().back().Get())
                    if (const auto* label = hint->GetComponentInChildren<engine::RichTextLabel>())
                        prompt = "\"" + label->text() + "\"";
            engine::Log::Message("HUD: the phone rings; the extra controls offer {}", prompt);
        } else if (!ringing && _ringing) {
            engine::Log::Message("HUD: the phone stops ringing");
        }
        _ringing = ringing;
    }

    engine::Ref<HUD_SlideInAlert> _alerts;
    int _alertsSeen = 0;  // alerts already told
    engine::Ref<HUD_EnemyHealthBars> _enemyBars;
    std::vector<engine::Ref<const HUD_EnemyHealthBar>> _barsTold;  // bars already told, while they live
    engine::Ref<HUD_Missions> _banner;
    engine::Ref<engine::RichTextLabel> _bannerLine;
    engine::Ref<engine::RichTextLabel> _bannerName;
    std::shared_ptr<HUD_Missions::Alert> _front;    // at the front of the banner's queue last frame
    std::shared_ptr<HUD_Missions::Alert> _playing;  // the last one taken off it
    bool _bannerShown = false;
    engine::Ref<HUD_Coins> _coins;
    engine::Ref<engine::RichTextLabel> _coinText;
    bool _coinsOut = false;
    engine::Ref<HUD_CellPhone> _phone;
    engine::Ref<HUD_ExtraControls> _extraControls;
    bool _ringing = false;
};

struct Banner {
    HUD_Missions* widget = nullptr;
    engine::RichTextLabel* line = nullptr;
    engine::RichTextLabel* name = nullptr;
};

// The banner: its backer, the alert's line and the mission's name; a plain look, a completed one and
// a failed one.
Banner AddMissionBanner(engine::GameObject& root) {
    Banner banner;
    banner.widget = AddHudWidget<HUD_Missions>(root, "Mission banner");
    engine::GameObject& box = banner.widget->transform().GetChild(0)->gameObject();
    auto* backer = box.AddComponent<engine::Image>();
    banner.line = HudChild(box, "Alert")->AddComponent<engine::RichTextLabel>();
    banner.name = HudChild(box, "Mission name")->AddComponent<engine::RichTextLabel>();
    banner.widget->SetLabels(banner.line, banner.name);
    MissionCompleteUI plain{"Plain", {}, {1, 1, 1, 1}, {0.8f, 0.8f, 0.8f, 1}};
    MissionCompleteUI completed{"Completed", {}, {0.4f, 1, 0.4f, 1}, {1, 1, 1, 1}};
    MissionCompleteUI failed{"Failed", {}, {1, 0.35f, 0.3f, 1}, {1, 1, 1, 1}};
    banner.widget->SetLooks(backer, {plain, completed, failed}, {backer}, {});
    HUD_Missions::Texts texts;
    texts.added = Text("Text/MissionGiven");
    texts.started = Text("Text/MissionStarted");
    texts.complete = Text("Text/MissionComplete");
    texts.quit = Text("Text/MissionQuit");
    texts.failed = Text("Text/MissionFailed");
    texts.wave = Text("Text/HordeWave");
    banner.widget->SetTexts(texts);
    return banner;
}

}  // namespace

void BuildGameHud(Actor& player) {
    Banner banner;
    PlayerHudOptions options;
    options.ownWidgets = [&banner](engine::GameObject& root) { banner = AddMissionBanner(root); };
    const PlayerHud hud = BuildPlayerHud(player, options);
    hud.root->AddComponent<GameHudReport>()->Watch(hud, banner.widget, banner.line, banner.name);
}

}  // namespace veyran::content
