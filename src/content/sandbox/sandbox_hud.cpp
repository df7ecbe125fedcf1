#include "content/sandbox/sandbox_hud.h"

#include <string>
#include <utility>

#include "combat/damage/actor_health_and_death.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/runtime/routine.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "forms/transformation/hud_alien.h"
#include "foundation/flow/game_time.h"
#include "foundation/utility/coroutine_runner.h"
#include "player/actor/actor.h"
#include "ui/hud/hud.h"
#include "ui/hud/hud_extra_controls.h"
#include "ui/hud/hud_global.h"
#include "ui/hud/hud_slide_in_alert.h"

namespace veyran::content {
namespace {

// Shown while game time stands still.
class SandboxFreezeNotice : public HUD_Element {
public:
    bool CanDisplay() const override { return GameTime::TimeFrozen(); }
};

// The dummy's health bar, shown while it stands.
class SandboxTargetBar : public HUD_Element {
public:
    void SetTarget(Actor_HealthAndDeath* target) { _target = target; }
    bool CanDisplay() const override {
        const Actor_HealthAndDeath* target = _target.Get();
        return target && !target->dead();
    }

private:
    engine::Ref<Actor_HealthAndDeath> _target;
};

engine::GameObject* Child(engine::GameObject& parent, const std::string& name) {
    engine::GameObject* child = engine::GameObject::Create(name);
    child->transform().SetParent(&parent.transform(), false);
    child->AddComponent<engine::RectTransform>();
    return child;
}

// A widget on its own object, and the box it shows below it.
template <class T>
T* AddWidget(engine::GameObject& root, const std::string& name) {
    engine::GameObject* widget = Child(root, name);
    T* element = widget->AddComponent<T>();
    element->SetParentObject(Child(*widget, name + " box"));
    return element;
}

engine::GameObject* Root(const std::string& name) {
    engine::GameObject* root = engine::GameObject::Create(name);
    root->AddComponent<engine::RectTransform>();
    return root;
}

std::string Shown(const HUD& hud, bool shown) {
    std::string names;
    for (const engine::Ref<HUD_Element>& element : hud.hudElements()) {
        const HUD_Element* live = element.Get();
        const engine::Transform* box = live ? live->transform().GetChild(0) : nullptr;
        if (!box || box->gameObject().activeSelf() != shown) continue;
        names += (names.empty() ? "" : ", ") + live->gameObject().name();
    }
    return names.empty() ? "none" : names;
}

engine::Routine ReportHud(engine::Ref<HUD> hud) {
    for (const float at : {0.6f, 1.5f, 3.5f, 6.5f}) {
        engine::WaitUntil reached{[at] { return engine::Time::unscaledTime() >= at; }};
        co_await std::move(reached);
        const HUD* live = hud.Get();
        if (!live) co_return;
        const Actor* actor = live->currentActor();
        const HUD_SlideInAlert* alerts = live->GetElement<HUD_SlideInAlert>();
        engine::Log::Message("HUD of {} shows {}; hidden: {}; slide-in alerts waiting: {}",
                             actor ? actor->gameObject().name() : "nobody", Shown(*live, true),
                             Shown(*live, false), alerts ? alerts->popupQueue().size() : 0);
    }
}

}  // namespace

void BuildSandboxHud(Actor& player, Actor_HealthAndDeath* dummy) {
    engine::GameObject* global = Root("Global HUD");
    global->AddComponent<HUD_Global>()->SetCanvas(global->AddComponent<engine::Canvas>());
    AddWidget<HUD_Element>(*global, "Shared notices");

    engine::GameObject* root = Root("HUD P1");
    HUD* hud = root->AddComponent<HUD>();
    hud->SetCanvas(root->AddComponent<engine::Canvas>());
    HUD_Alien* formPanel = AddWidget<HUD_Alien>(*root, "Form panel");
    engine::GameObject* healthBars = Child(formPanel->transform().GetChild(0)->gameObject(), "Health bars");
    formPanel->SetHpBarParent(healthBars->GetComponent<engine::RectTransform>());
    AddWidget<HUD_SlideInAlert>(*root, "Slide-in alerts");
    AddWidget<HUD_ExtraControls>(*root, "Extra controls");
    AddWidget<SandboxFreezeNotice>(*root, "Time-freeze notice");
    AddWidget<SandboxTargetBar>(*root, "Dummy health bar")->SetTarget(dummy);
    hud->SetCurrentActor(&player);
    Corvo::Common::Utility::CoroutineRunner::RunCoroutine(ReportHud(hud));
}

}  // namespace veyran::content
