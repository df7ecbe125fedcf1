// The "Legal" scene: two legal screens of three seconds each, cross-fading, before the main menu. A
// line in the log tells each screen as it becomes current.

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scenes/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "ui/frontend/legal_screen_controller.h"

namespace veyran::content {
namespace {

struct LegalText {
    const char* object;
    const char* text;
    float seconds;
};
// The order here is the order of showing. The log's total is taken from the controller's list,
// which is filled from this table, so a new row needs no other change here.
constexpr LegalText kScreens[] = {
    {"CopyrightScreen", "Veyran (c) 2026 the Veyran developers. All rights reserved.", 3},
    {"HealthScreen", "Take a break from play now and then, and play in a well-lit room.", 3},
};

// Tells the run's log which screen is current.
class LegalReport : public engine::Component {
public:
    void Watch(LegalScreenController* legal) { _legal = legal; }

private:
    // Polls the controller's index and logs only when it differs from the last one seen, so a
    // screen that stays up for many frames gives one line.
    void LateUpdate() override {
        const LegalScreenController* legal = _legal.Get();
        if (!legal || legal->legalScreenIndex() == _shown) return;
        _shown = legal->legalScreenIndex();
        const auto count = static_cast<int>(legal->legalScreens().size());
        // An index equal to the count means every screen has been shown: with two screens, 0 and 1
        // are logged as screens 1 and 2, and 2 gives the closing line.
        if (_shown < count) {
            const engine::CanvasGroup* group =
                legal->legalScreens()[static_cast<size_t>(_shown)].canvasGroup.Get();
            // The label is looked up on the canvas group's own object, where the builder put it;
            // if either is absent the line is still logged, with empty quotes.
            const engine::Label* label = group ? group->gameObject().GetComponent<engine::Label>() : nullptr;
            engine::Log::Message("Legal: screen {} of {}, \"{}\"", _shown + 1, count,
                                 label ? label->text() : "");
        } else
            engine::Log::Message("Legal: done; the main menu follows");
    }

    engine::Ref<LegalScreenController> _legal;
    // Starts below the first index, so screen 0 counts as a change and is logged too.
    int _shown = -1;
};

void BuildLegal(engine::Scene&) {
    // Holds back waking while the objects are put together, so the controller has its screens and
    // the report its controller before they wake.
    engine::CreationBatch batch;
    engine::GameObject* root = engine::GameObject::Create("LegalCanvas");
    root->AddComponent<engine::Canvas>()->SetSortingOrder(400);  // under the fade overlay
    root->AddComponent<engine::RectTransform>();

    std::vector<LegalScreenController::LegalScreen> screens;
    for (const LegalText& entry : kScreens) {
        engine::GameObject* object = engine::GameObject::Create(entry.object);
        object->transform().SetParent(&root->transform(), false);
        object->AddComponent<engine::RectTransform>();
        object->AddComponent<engine::Label>()->SetText(entry.text);
        LegalScreenController::LegalScreen screen;
        screen.canvasGroup = object->AddComponent<engine::CanvasGroup>();
        screen.length = entry.seconds;
        screens.push_back(screen);
    }
    auto* legal = root->AddComponent<LegalScreenController>();
    legal->SetLegalScreens(std::move(screens));
    root->AddComponent<LegalReport>()->Watch(legal);
}

const engine::SceneRegistrar kLegal("Legal", &BuildLegal);

}  // namespace
}  // namespace veyran::content
