// The "Game" scene and the intro "Cinematic" before it (skipped with confirm). The game scene holds the lead
// player with his saving behaviour and his HUD, the custom values' and missions' chunk owner and the
// load-slot receiver, whose triggers take him into the overworld: a new game at the forest clearing, a
// continued one where the save left him. A line in the log tells each save and where he stands once the world
// is in. The scene's phone saver rings again a call the save held pending (the ranger's, after her errand).

#include <string>
#include <vector>

#include "content/assets/menu_input.h"
#include "content/game/game_hud.h"
#include "content/game/save_events.h"
#include "content/game_menu/game_menu_report.h"
#include "content/heroes/hero_builder.h"
#include "content/overworld/forest_keepsakes.h"
#include "content/overworld/forest_story.h"
#include "content/sandbox/sandbox_gate.h"
#include "content/sandbox/sandbox_hero_animation.h"
#include "content/sandbox/sandbox_warden.h"
#include "engine/core/log.h"
#include "engine/media/timeline_player.h"
#include "engine/media/timelines.h"
#include "engine/runtime/routine.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scenes/scene_manager.h"
#include "foundation/flow/scene_transition.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/localisation/lingva_data.h"
#include "foundation/utility/global_references.h"
#include "foundation/utility/position_data.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/actor/actor_safe_ground_detection.h"
#include "player/actor/actor_teleport.h"
#include "player/input/input_system_menu.h"
#include "presentation/audio/music_components.h"
#include "progression/saving/actor_saving.h"
#include "progression/saving/event_receiver_saving.h"
#include "progression/saving/load_slot_receiver.h"
#include "progression/saving/saving.h"
#include "story/activities/actor_lord_thrum.h"
#include "story/activities/intro_cinematic_controller.h"
#include "story/conversations/cell_phone_saver.h"
#include "world/streaming/region_loading.h"

namespace veyran::content {
namespace {

using Corvo::Common::GameEvents::GameEventTrigger;
using Corvo::OpenWorld::RegionLoading::RegionLoading;

constexpr double kIntroSeconds = 12;  // game seconds of the intro's timeline

// Tells the log how the intro goes: its opening line, and how it ends (skipped, or played out).
class IntroReport : public engine::Component {
public:
    void Watch(IntroCinematicController* intro, engine::TimelinePlayer* timeline) {
        _intro = intro;
        _timeline = timeline;
    }

private:
    void Start() override {
        engine::Log::Message("Intro: a light falls into the forest, and Jory finds the device");
    }
    void LateUpdate() override {
        const IntroCinematicController* intro = _intro.Get();
        if (_told || !intro || !intro->videoOver()) return;
        _told = true;
        const engine::TimelinePlayer* timeline = _timeline.Get();
        if (timeline && timeline->playing())
            engine::Log::Message("Intro: skipped after {:.1f} s", intro->timer());
        engine::Log::Message("Intro: over; the game begins");
    }

    engine::Ref<IntroCinematicController> _intro;
    engine::Ref<engine::TimelinePlayer> _timeline;
    bool _told = false;
};

// Tells the log about every save of the lead player's chunk and where he stands once a world-scene
// change has brought him in.
class GameReport : public engine::Component {
public:
    void Watch(Actor* player) { _player = player; }

private:
    void Start() override { Saving::chunkSavedEvent().AddListener(this, &GameReport::Saved); }
    void OnDestroy() override { Saving::chunkSavedEvent().RemoveListener(this, &GameReport::Saved); }
    // Only a write that reached storage is told as saved; a failed one is the store's error to tell.
    void Saved(const std::string& fullID, bool stored) {
        if (stored && fullID == "saving.slot1.player") {
            const Actor_Saving* saving = _player ? _player->GetBehaviour<Actor_Saving>() : nullptr;
            if (!saving) return;
            const engine::Vector3& at = saving->lastSafePosition();
            engine::Log::Message("Game: saved, Jory's place ({:.1f}, {:.1f}, {:.1f})", at.x, at.y, at.z);
        }
    }
    void Update() override {
        const bool changing = RegionLoading::changingScenes();
        if (_wasChanging && !changing)
            if (const Actor* player = _player.Get()) {
                const engine::Vector3 at = player->transform().position();
                engine::Log::Message("Game: Jory stands in \"{}\" at ({:.1f}, {:.1f}, {:.1f})",
                                     RegionLoading::currentRegionScene(), at.x, at.y, at.z);
            }
        _wasChanging = changing;
    }

    engine::Ref<Actor> _player;
    bool _wasChanging = false;
};

GameEventTrigger ToOverworld(PositionData* position) {
    const GlobalReferences* globals = GlobalReferences::instance();
    GameEventTrigger trigger(globals ? globals->changeSceneEvent : GlobalReferences::Event{});
    trigger.strings.push_back({"SceneName", "Overworld"});
    if (position) trigger.objects.push_back({"NewPosition", position});
    return trigger;
}

// The designers' phone trigger of the saver: the pending call's template goes in its first object
// pair, and its delay counts again. Its custom value is 1 already, or it would not be pending.
GameEventTrigger PhoneCallAgain() {
    const GlobalReferences* globals = GlobalReferences::instance();
    GameEventTrigger trigger(globals ? globals->cellPhoneCallEvent : GlobalReferences::Event{});
    trigger.objects.push_back({CellPhoneSaver::kConversationPrefab, nullptr});
    trigger.floats.push_back({"Delay", kForestRangerCallDelay});
    return trigger;
}

void BuildGame(engine::Scene&) {
    engine::CreationBatch batch;
    HeroOptions jory;
    jory.extra = [](engine::GameObject& hero, std::vector<ActorBehaviour*>& behaviours) {
        auto* teleport = hero.AddComponent<Actor_Teleport>();
        teleport->SetTeleportBeacon(engine::GameObject::Create("Jory Beacon"));
        behaviours.push_back(teleport);
        behaviours.push_back(hero.AddComponent<Actor_SafeGroundDetection>());
        behaviours.push_back(hero.AddComponent<Actor_Saving>());
        // What the forest's story asks of him: trigger volumes, talking and using, and his fists.
        behaviours.push_back(AddTriggerDetector(hero));
        // The puzzle rooms' pieces ask this of him: trances, dances, teleport pauses, the cart.
        behaviours.push_back(hero.AddComponent<Actor_LordThrum>());
        AddHeroTalking(hero, behaviours);
        // His animator is driven, but the log tells the story, not his parameters twice a second.
        AddSandboxHeroAnimation(hero, behaviours, {.periodicTrace = false});
        AddHeroGameMenu(hero, behaviours);
    };
    const Hero hero = BuildHero(jory);
    hero.player->SetReminderText(engine::Assets::Find<Corvo::Lingva::LingvaData>("Text/MissionReminder"));
    BuildGameHud(*hero.actor);

    engine::GameObject* receivers = engine::GameObject::Create("GameScene");
    receivers->AddComponent<EventReceiver_Saving>()->_saveCustomValuesEvent = SaveCustomValuesEvent();
    auto* load = receivers->AddComponent<LoadSlotReceiver>();
    load->_triggersOnNewGame = {ToOverworld(engine::Assets::Find<PositionData>("Overworld/ForestClearing"))};
    load->_triggersOnLoadGame = {ToOverworld(nullptr)};  // the player's chunk puts him back
    receivers->AddComponent<GameReport>()->Watch(hero.actor);
    receivers->AddComponent<Music_Starter>();
    auto* phoneSaver = receivers->AddComponent<CellPhoneSaver>();
    phoneSaver->SetIDPairs({{kForestRangerCall, ForestRangerCall()}});
    phoneSaver->SetPhoneTrigger({PhoneCallAgain()});
    BuildGameMenuReceiver();
    // The story stands in the forest, but only a game's road leads to it: the sandbox scenes walk
    // the same overworld without it.
    BuildForestStory();
    BuildForestKeepsakes();
}

void BuildCinematic(engine::Scene&) {
    engine::CreationBatch batch;
    engine::GameObject* root = engine::GameObject::Create("Intro");
    auto* timeline = root->AddComponent<engine::TimelinePlayer>();
    timeline->SetTimeline("Intro");
    // The action set and its pollers come before the controller, so it reads this frame's input.
    InputSystem_Menu* input = MenuInput(*root);
    auto* intro = root->AddComponent<IntroCinematicController>();
    intro->SetPlayableDirector(timeline);
    intro->SetInputSystem(input);
    root->AddComponent<IntroReport>()->Watch(intro, timeline);
}

// The intro's timeline: long enough that, left alone, it ends the intro by itself.
void LoadIntroTimeline() {
    engine::Timelines::Add({"Intro", kIntroSeconds});
}

const engine::PreloadedAsset kIntroTimeline(&LoadIntroTimeline);
const engine::SceneRegistrar kGame("Game", &BuildGame);
const engine::SceneRegistrar kCinematic("Cinematic", &BuildCinematic);

}  // namespace
}  // namespace veyran::content
