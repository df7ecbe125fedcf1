// The "CreditsMenu" scene, chosen on the main menu: the game's credits roll up the screen, faster
// while confirm is held, and then the main menu comes back with the overworld behind it. A line in
// the log tells the start of the roll and its end.

#include <iterator>
#include <string>

#include "content/assets/menu_input.h"
#include "content/assets/ui_element.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/scenes/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "ui/frontend/credits_controller.h"

namespace veyran::content {
namespace {

constexpr float kRollSeconds = 12;  // game seconds at normal speed
constexpr float kScrollSpeed = 80;  // layout units per game second
constexpr float kLineHeight = 60;   // layout units
constexpr const char* kLines[] = {
    "Veyran",
    "made by the Veyran developers",
    "Design, code and world: the Veyran developers",
    "Built on an engine of our own",
    "Thank you for playing",
};

// Tells the run's log when the roll starts and how it ended.
class CreditsReport : public engine::Component {
public:
    void Watch(CreditsController* controller) { _controller = controller; }

private:
    void Start() override {
        engine::Log::Message("Credits: \"{}\", {} (a {:.0f} s roll; hold confirm to speed it up)", kLines[0],
                             kLines[1], kRollSeconds);
    }
    void LateUpdate() override {
        const CreditsController* controller = _controller.Get();
        if (!controller) return;
        if (controller->scrolling()) {
            if (_startedAt < 0) _startedAt = engine::Time::time();
            _lastScrollAt = engine::Time::time();
        }
        if (_told || !controller->finished()) return;
        _told = true;
        const float took = _startedAt < 0 ? 0 : _lastScrollAt - _startedAt;
        const bool spedUp = controller->scrollLength() - took > 0.5f;
        engine::Log::Message("Credits: over after {:.1f} s{}; {}", took, spedUp ? ", sped up" : "",
                             controller->backToMainMenu() ? "back to the main menu" : "the end triggers run");
    }

    engine::Ref<CreditsController> _controller;
    float _startedAt = -1;    // game seconds at the first frame of scrolling
    float _lastScrollAt = 0;  // game seconds at the last one
    bool _told = false;
};

void BuildCreditsMenu(engine::Scene&) {
    engine::CreationBatch batch;
    engine::GameObject* root = engine::GameObject::Create("CreditsCanvas");
    root->AddComponent<engine::Canvas>()->SetSortingOrder(400);  // under the fade overlay
    root->AddComponent<engine::RectTransform>();
    InputSystem_Menu* input = MenuInput(*root);

    // The panel starts below the screen's bottom edge and rises through it.
    engine::RectTransform* panel = UIElement(*root, "CreditsPanel", {0, 0}, {1, 0});
    const float panelHeight = kLineHeight * static_cast<float>(std::size(kLines));
    panel->SetSizeDelta({0, panelHeight});
    panel->SetAnchoredPosition({0, -panelHeight / 2});
    float top = 1;
    const float step = 1.0f / static_cast<float>(std::size(kLines));
    for (const char* text : kLines) {
        engine::RectTransform* line = UIElement(panel->gameObject(), "Line", {0, top - step}, {1, top});
        line->gameObject().AddComponent<engine::Label>()->SetText(text);
        top -= step;
    }

    auto* controller = root->AddComponent<CreditsController>();
    controller->SetScrollSpeed(kScrollSpeed);
    controller->SetScrollLength(kRollSeconds);
    controller->SetCreditsScroller(panel);
    controller->SetAllowSkip(true);
    controller->SetBackToMainMenu(true);
    controller->SetInputSystem(input);
    root->AddComponent<CreditsReport>()->Watch(controller);
}

const engine::SceneRegistrar kCreditsMenu("CreditsMenu", &BuildCreditsMenu);

}  // namespace
}  // namespace veyran::content
