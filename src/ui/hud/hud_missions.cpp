/*
 * Turns mission and horde-wave events into alerts and shows them one after another. The event
 * handlers only append to _alertQueue; QueueRunner, started once in Start, takes alerts from the
 * front and waits for PlayAlert to finish each one. While a translated alert is up, its two texts
 * stay in the _mostRecent members, so WriteLabels can write them again after a language change.
 */
#include "ui/hud/hud_missions.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "engine/core/timer.h"
#include "engine/runtime/time.h"
#include "foundation/localisation/lingva.h"
#include "player/input/input_device_data.h"
#include "progression/application_config_data.h"
#include "story/activities/minigame_horde_mode.h"
#include "story/activities/minigames.h"
#include "story/missions/mission_data.h"
#include "story/missions/missions.h"

using Corvo::Lingva::LingvaData;

// The order of `uiSets` matters, as ChooseLook picks by index: 0 for added and started, 1 for
// completed, 2 for failed and quit.
void HUD_Missions::SetLooks(engine::Image* backer, std::array<MissionCompleteUI, 3> uiSets,
                            std::vector<engine::Ref<engine::Image>> primaryAccents,
                            std::vector<engine::Ref<engine::Image>> secondaryAccents) {
    _backer = backer;
    _uiSets = std::move(uiSets);
    _primaryAccents = std::move(primaryAccents);
    _secondaryAccents = std::move(secondaryAccents);
}

// Has to come before Start for the two "added" texts, which Start copies into the shared alert.
// The others are read when their event arrives.
void HUD_Missions::SetTexts(const Texts& texts) {
    _missionStartedLingva = texts.started;
    _missionCompleteLingva = texts.complete;
    _missionQuitLingva = texts.quit;
    _missionFailedLingva = texts.failed;
    _missionAddedLingva = texts.added;
    _missionAddedDescLingva = texts.addedDescription;
    _waveLingva = texts.wave;
}

void HUD_Missions::Start() {
    ClearAlert();
    Missions::missionGiveEvent().AddListener(this, &HUD_Missions::MissionGiven);
    Missions::missionStartEvent().AddListener(this, &HUD_Missions::MissionStarted);
    Missions::missionCompleteEvent().AddListener(this, &HUD_Missions::MissionCompleted);
    Missions::missionQuitEvent().AddListener(this, &HUD_Missions::MissionQuit);
    Missions::missionFailEvent().AddListener(this, &HUD_Missions::MissionFailed);
    Minigames::minigameStartedEvent().AddListener(this, &HUD_Missions::MinigameStarted);
    // The sprite asset for the labels is taken from the input device current at this moment and is
    // not updated by the code below.
    if (const ApplicationConfigData* config = ApplicationConfigData::instance())
        if (const Corvo::Common::Input::InputDeviceData* device = config->GetCurrentInputDevice(true))
            for (engine::RichTextLabel* label : {_alertText.Get(), _missionNameText.Get()})
                if (label) label->SetSpriteAsset(device->tmpSpriteAsset());
    if (_mostRecentAlertLingva || _mostRecentMissionNameLingva) WriteLabels();
    Corvo::Lingva::Lingva::languageUpdatedEvent().AddListener(this, &HUD_Missions::LanguageChanged);
    // One alert object is made here and reused for each given mission, which is what lets
    // MissionGiven recognise it in the queue.
    missionAddedAlert = std::make_shared<Alert>();
    missionAddedAlert->alertLingva = _missionAddedLingva;
    missionAddedAlert->nameLingva = _missionAddedDescLingva;
    missionAddedAlert->type = AlertType::Added;
    StartRoutine(QueueRunner());
}

// ---- Producers -------------------------------------------------------------------------------------

void HUD_Missions::MissionGiven(MissionData*) {
    if (!missionAddedAlert) return;
    // Three missions given while the alert is still queued produce one message. Once QueueRunner
    // has taken it out, the next mission given queues it again.
    if (std::find(_alertQueue.begin(), _alertQueue.end(), missionAddedAlert) == _alertQueue.end())
        _alertQueue.push_back(missionAddedAlert);
}

void HUD_Missions::MissionStarted(MissionData* mission) {
    // The sound plays at once, while the alert waits its turn in the queue and may appear much
    // later.
    if (_newMissionEmitter) _newMissionEmitter->Play();
    Enqueue(_missionStartedLingva.Get(), mission, AlertType::Started);
}

void HUD_Missions::MissionCompleted(MissionData* mission) {
    if (_missionCompleteEmitter) _missionCompleteEmitter->Play();
    Enqueue(_missionCompleteLingva.Get(), mission, AlertType::Completed);
}

void HUD_Missions::MissionQuit(MissionData* mission) {
    // Quitting shares the failed look; only the text tells the two apart.
    Enqueue(_missionQuitLingva.Get(), mission, AlertType::Failed);
}

void HUD_Missions::MissionFailed(MissionData* mission) {
    Enqueue(_missionFailedLingva.Get(), mission, AlertType::Failed);
}

void HUD_Missions::MinigameStarted(Minigame* minigame) {
    // Minigames of other kinds fail the cast and are ignored, as is a null one.
    if (auto* horde = dynamic_cast<Minigame_HordeMode*>(minigame))
        horde->waveStartedEvent().AddListener(this, &HUD_Missions::WaveStarted);
}

void HUD_Missions::WaveStarted(int waveIndex) {
    auto alert = std::make_shared<Alert>();
    alert->plainText = true;
    // The text is built now, in the language of this moment, and stays so even if the language
    // changes before it is shown. The index counts from 0, so wave index 2 is written as 3.
    alert->alertText =
        fmt::format("{} {}/{}", LingvaData::ToText(_waveLingva.Get()), waveIndex + 1, kHordeWaves);
    alert->type = AlertType::Added;
    _alertQueue.push_back(std::move(alert));
}

void HUD_Missions::Enqueue(LingvaData* alertLingva, MissionData* mission, AlertType type) {
    auto alert = std::make_shared<Alert>();
    alert->alertLingva = alertLingva;
    // Without a mission the alert has no name.
    alert->nameLingva = mission ? mission->GetMissionName() : nullptr;
    alert->type = type;
    alert->mission = mission;
    _alertQueue.push_back(std::move(alert));
}

// ---- Playing -----------------------------------------------------------------------------------------

engine::Routine HUD_Missions::QueueRunner() {
    for (;;) {
        if (!_alertQueue.empty()) {
            // The alert leaves the queue before it plays, so an equal one arriving meanwhile can
            // be queued behind it.
            std::shared_ptr<Alert> alert = std::move(_alertQueue.front());
            _alertQueue.pop_front();
            co_await PlayAlert(std::move(alert));
        }
        // Needed even when the queue is empty: without a wait here the loop would never hand
        // control back.
        co_await engine::NextFrame{};
    }
}

// Takes the shared pointer by value, so the alert outlives its removal from the queue for as long
// as this routine is suspended.
engine::Routine HUD_Missions::PlayAlert(std::shared_ptr<Alert> alert) {
    co_await engine::NextFrame{};
    // A mission that is already complete by the time its start alert comes up gets no start
    // message. Leaving here touches neither labels nor look, and the runner goes on to the next
    // alert.
    if (!alert->plainText && alert->type == AlertType::Started && alert->mission) {
        const Missions::MissionLogEntry* entry = Missions::GetMissionLogEntry(alert->mission.Get());
        if (entry && entry->missionState == Missions::MissionState::Complete) co_return;
    }
    co_await engine::WaitSeconds{kShowDelay};
    // Plain text has no translation to refresh, so one single wait covers its whole time on
    // screen.
    if (alert->plainText) {
        _mostRecentAlertLingva = nullptr;
        _mostRecentMissionNameLingva = nullptr;
        if (_alertText) _alertText->SetText(alert->alertText);
        if (_missionNameText) _missionNameText->SetText({});
        _alertActive = true;
        ChooseLook(alert->type);
        co_await engine::WaitSeconds{kShowTime};
        ClearAlert();
        co_return;
    }
    _mostRecentAlertLingva = alert->alertLingva;
    _mostRecentMissionNameLingva = alert->nameLingva;
    WriteLabels();
    _alertActive = true;
    ChooseLook(alert->type);
    // Waits frame by frame instead of in one go, so that a queued language change is applied while
    // the alert is still up. Rewriting the labels does not restart the time shown.
    for (float shown = 0; !engine::TimeReached(shown, kShowTime); shown += engine::Time::deltaTime()) {
        co_await engine::NextFrame{};
        if (_languageChangeQueued) {
            _languageChangeQueued = false;
            WriteLabels();
        }
    }
    ClearAlert();
}

// Reads only the _mostRecent members, so it can be repeated at any point; PlayAlert has to set
// them first.
void HUD_Missions::WriteLabels() {
    if (_alertText) _alertText->SetText(LingvaData::ToText(_mostRecentAlertLingva.Get()));
    if (_missionNameText) _missionNameText->SetText(LingvaData::ToText(_mostRecentMissionNameLingva.Get()));
}

void HUD_Missions::ChooseLook(AlertType type) {
    const MissionCompleteUI& look = _uiSets[type == AlertType::Completed ? 1
                                            : type == AlertType::Failed  ? 2
                                                                         : 0];
    if (_backer) _backer->SetSprite(look.backer);
    auto tint = [](const std::vector<engine::Ref<engine::Image>>& images, const engine::Color& color) {
        // Takes the colour from the look but keeps each image's own alpha: red (1, 0, 0, 1) on an
        // image with alpha 0.4 gives (1, 0, 0, 0.4).
        for (const engine::Ref<engine::Image>& image : images)
            if (image) image->SetColor(engine::Color(color.r, color.g, color.b, image->color().a));
    };
    tint(_primaryAccents, look.primaryColor);
    tint(_secondaryAccents, look.secondaryColor);
}

// Runs at the start and after each alert shown. It drops the remembered texts along with the
// labels, so a later WriteLabels cannot bring the old alert back.
void HUD_Missions::ClearAlert() {
    _alertActive = false;
    _mostRecentAlertLingva = nullptr;
    _mostRecentMissionNameLingva = nullptr;
    if (_alertText) _alertText->SetText({});
    if (_missionNameText) _missionNameText->SetText({});
}
