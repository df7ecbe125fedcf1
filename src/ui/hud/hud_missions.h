#pragma once

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_emitter.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/runtime/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/sprite.h"
#include "foundation/localisation/lingva_data.h"
#include "ui/hud/hud_element.h"

class MissionData;
class Minigame;

// One look of the alert banner.
struct MissionCompleteUI {
    std::string name;  // for authoring
    engine::Ref<engine::Sprite> backer;
    engine::Color primaryColor{1, 1, 1, 1};
    engine::Color secondaryColor{1, 1, 1, 1};
};

// The alert banner: announces missions given, started, completed, quit and failed, and horde waves,
// one at a time in the order they came. Gives that arrive while the "mission added" alert still waits
// share its one showing; a started alert whose mission is complete by the time it plays is dropped.
class HUD_Missions : public HUD_Element {
public:
    enum class AlertType { Added = 0, Started = 1, Updated = 2, Completed = 3, Failed = 4 };

    struct Alert {
        engine::Ref<Corvo::Lingva::LingvaData> alertLingva;  // localised: the first line...
        engine::Ref<Corvo::Lingva::LingvaData> nameLingva;   // ...and the mission's name
        bool plainText = false;                              // else localised
        std::string alertText;                               // plain: the first line; no second
        AlertType type = AlertType::Added;
        engine::Ref<MissionData> mission;  // the mission it names, or none
    };

    static constexpr float kShowDelay = 0.5f;  // game seconds before an alert appears
    static constexpr float kShowTime = 3;      // game seconds it stays
    static constexpr int kHordeWaves = 10;

    bool CanDisplay() const override { return _alertActive; }

    // A horde minigame's wave `waveIndex` (from 0) has started.
    void WaveStarted(int waveIndex);

    // ---- Queries ----------------------------------------------------------------------------------
    bool alertActive() const { return _alertActive; }
    const std::deque<std::shared_ptr<Alert>>& alertQueue() const { return _alertQueue; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetLabels(engine::RichTextLabel* alertText, engine::RichTextLabel* missionNameText) {
        _alertText = alertText;
        _missionNameText = missionNameText;
    }
    // Index 0 the normal look, 1 the completed look, 2 the failed look.
    void SetLooks(engine::Image* backer, std::array<MissionCompleteUI, 3> uiSets,
                  std::vector<engine::Ref<engine::Image>> primaryAccents,
                  std::vector<engine::Ref<engine::Image>> secondaryAccents);
    struct Texts {
        engine::Ref<Corvo::Lingva::LingvaData> started, complete, quit, failed, added, addedDescription, wave;
    };
    void SetTexts(const Texts& texts);
    void SetEmitters(engine::AudioEmitter* newMission, engine::AudioEmitter* missionComplete,
                     engine::AudioEmitter* newStep) {
        _newMissionEmitter = newMission;
        _missionCompleteEmitter = missionComplete;
        _newStepEmitter = newStep;
    }

private:
    void Start() override;
    void MissionGiven(MissionData* mission);
    void MissionStarted(MissionData* mission);
    void MissionCompleted(MissionData* mission);
    void MissionQuit(MissionData* mission);
    void MissionFailed(MissionData* mission);
    void MinigameStarted(Minigame* minigame);  // a horde's waves are announced
    void LanguageChanged() { _languageChangeQueued = true; }
    void Enqueue(Corvo::Lingva::LingvaData* alertLingva, MissionData* mission, AlertType type);
    engine::Routine QueueRunner();
    engine::Routine PlayAlert(std::shared_ptr<Alert> alert);
    void WriteLabels();
    void ChooseLook(AlertType type);
    void ClearAlert();

    engine::Ref<engine::RichTextLabel> _alertText;
    engine::Ref<engine::RichTextLabel> _missionNameText;
    engine::Ref<engine::Image> _backer;
    std::array<MissionCompleteUI, 3> _uiSets{};
    std::vector<engine::Ref<engine::Image>> _primaryAccents;
    std::vector<engine::Ref<engine::Image>> _secondaryAccents;
    engine::Ref<Corvo::Lingva::LingvaData> _missionStartedLingva;
    engine::Ref<Corvo::Lingva::LingvaData> _missionCompleteLingva;
    engine::Ref<Corvo::Lingva::LingvaData> _missionQuitLingva;
    engine::Ref<Corvo::Lingva::LingvaData> _missionFailedLingva;
    engine::Ref<Corvo::Lingva::LingvaData> _missionAddedLingva;
    engine::Ref<Corvo::Lingva::LingvaData> _missionAddedDescLingva;
    engine::Ref<Corvo::Lingva::LingvaData> _waveLingva;
    engine::Ref<engine::AudioEmitter> _newMissionEmitter;
    engine::Ref<engine::AudioEmitter> _missionCompleteEmitter;
    engine::Ref<engine::AudioEmitter> _newStepEmitter;  // authored; nothing plays it

    bool _alertActive = false;
    std::shared_ptr<Alert> missionAddedAlert;  // the one shared by every give
    engine::Ref<Corvo::Lingva::LingvaData> _mostRecentAlertLingva;
    engine::Ref<Corvo::Lingva::LingvaData> _mostRecentMissionNameLingva;
    bool _languageChangeQueued = false;
    std::deque<std::shared_ptr<Alert>> _alertQueue;
};
