#include "content/overworld/mountain_whackamole.h"

#include <string>
#include <vector>

#include "engine/core/curve.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "foundation/gameevents/trigger_object.h"
#include "story/activities/whackamole_sound.h"
#include "story/activities/whackamole_trigger.h"

namespace veyran::content {
namespace {

using MoleState = Whackamole_Trigger::MoleState;

// The garden's score: every duck is a whack; the third wins, and the game goes on for fun after.
class WhackamoleScore : public engine::Component {
public:
    void SetMole(Whackamole_Trigger* mole) { mole_ = mole; }

private:
    void Start() override {
        if (Whackamole_Trigger* mole = mole_.Get())
            mole->changeWhackamoleStateEvent().AddListener(this, &WhackamoleScore::StateChanged);
    }
    void StateChanged(MoleState state) {
        const Whackamole_Trigger* mole = mole_.Get();
        if (!mole) return;
        if (state == MoleState::Rising) {
            engine::Log::Message("Whack-a-mole: the mole pops up at hole {}", mole->currentIndex() + 1);
            return;
        }
        if (state != MoleState::Sinking) return;
        ++whacks_;
        engine::Log::Message("Whack-a-mole: whack {} at hole {}", whacks_, mole->currentIndex() + 1);
        if (whacks_ == kMountainWhackamoleWin) engine::Log::Message("Whack-a-mole: won");
    }

    engine::Ref<Whackamole_Trigger> mole_;
    int whacks_ = 0;
};

engine::GameObject* Child(const char* name, engine::GameObject& parent, const engine::Vector3& local) {
    engine::GameObject* child = engine::GameObject::Create(name);
    child->transform().SetParent(&parent.transform(), false);
    child->transform().SetLocalPosition(local);
    return child;
}

}  // namespace

void BuildMountainWhackamole(const engine::Vector3& place) {
    engine::GameObject* garden = engine::GameObject::Create("Mountain Mole Garden");
    garden->transform().SetPosition(place);
    std::vector<engine::Ref<engine::GameObject>> holes;
    for (const engine::Vector3& at :
         {engine::Vector3{-3, 0, 0}, engine::Vector3{0, 0, 3}, engine::Vector3{3, 0, 0}})
        holes.emplace_back(Child(("Mole Hole " + std::to_string(holes.size() + 1)).c_str(), *garden, at));
    engine::GameObject* mole = Child("Mountain Mole", *garden, {0, -1, 0});

    // The garden itself is the volume: standing anywhere in it is close enough to make the mole duck.
    engine::GameObject* field = Child("Mountain Mole Garden Volume", *garden, {0, 1, 0});
    field->SetLayer(engine::LayerMask::NameToLayer("Trigger"));
    auto* box = field->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({10, 2, 10});
    auto* volume = field->AddComponent<TriggerObject>();

    auto* trigger = garden->AddComponent<Whackamole_Trigger>();
    trigger->SetObjectMover(mole);
    trigger->SetSpawnPositions(std::move(holes));
    trigger->SetMovementOffset({0, -1, 0});
    trigger->SetWaitDuration(1.5f);
    trigger->SetHideDuration(1);
    trigger->SetMotionDuration(0.4f);
    trigger->SetMotionCurve(engine::AnimationCurve::EaseInOut(0, 0, 1, 1));
    trigger->SetTrigger(volume);

    auto* sound = garden->AddComponent<Whackamole_Sound>();
    sound->SetWhackamole(trigger);
    sound->SetObject(mole);
    sound->SetRisingEvent(kWhackamoleRiseSound);
    sound->SetSinkingEvent(kWhackamoleSinkSound);

    garden->AddComponent<WhackamoleScore>()->SetMole(trigger);
}

}  // namespace veyran::content
