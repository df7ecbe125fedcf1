// The "CameraFade" scene: the fade overlay of the running game. It is loaded once after the first
// scene (the overlay's own start-up hook queues it) and stays for the whole run.

#include <string>
#include <vector>

#include "content/assets/ui_element.h"
#include "engine/animation/animator.h"
#include "engine/core/math.h"
#include "engine/scene/game_object.h"
#include "engine/scenes/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "foundation/utility/global_references.h"
#include "player/camera/camera_fade_ui.h"

namespace veyran::content {
namespace {

engine::GameObject* Element(engine::GameObject& parent, const std::string& name,
                            const engine::Vector2& anchorMin, const engine::Vector2& anchorMax) {
    return &UIElement(parent, name, anchorMin, anchorMax)->gameObject();
}

// Both panes start with zero alpha, so nothing is covered until a fade sets the colour, and they
// take no raycasts, so a pane lying over the picture doesn't swallow clicks. The edges are
// fractions of the canvas width at full height: 0 to 0.5 is the left half.
engine::Image* BlackOverlay(engine::GameObject& canvas, const std::string& name, float left, float right) {
    auto* image = Element(canvas, name, {left, 0}, {right, 1})->AddComponent<engine::Image>();
    image->SetColor({0, 0, 0, 0});
    image->SetRaycastTarget(false);
    return image;
}

void BuildCameraFade(engine::Scene&) {
    engine::GameObject* canvasObject = engine::GameObject::Create("CameraFadeCanvas");
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(1000);  // above every other piece of UI
    auto* canvasRect = canvasObject->AddComponent<engine::RectTransform>();
    auto* overlay = canvasObject->AddComponent<CameraFadeUI>();
    overlay->SetCanvasRect(canvasRect);
    overlay->SetAnimator(
        Element(*canvasObject, "SlowFade", {0, 0}, {1, 1})->AddComponent<engine::Animator>());
    // In split screen the lead player sees the left half, the second player the right half.
    overlay->SetFastFaderImages(BlackOverlay(*canvasObject, "FastFaderP1", 0, 0.5f),
                                BlackOverlay(*canvasObject, "FastFaderP2", 0.5f, 1));

    engine::GameObject* backing = Element(*canvasObject, "LoadscreenBacking", {0, 0}, {1, 1});
    backing->SetActive(false);
    overlay->SetLoadscreenBacking(backing);

    CameraFadeUI::LoadingScreen screen;
    engine::GameObject* root = Element(*canvasObject, "LoadingScreenForest", {0, 0}, {1, 1});
    screen.parentObject = root;
    // Both anchors sit on the centre point, so the background isn't stretched with its parent as
    // the full-screen elements are.
    screen.backgrounds =
        Element(*root, "Background", {0.5f, 0.5f}, {0.5f, 0.5f})->GetComponent<engine::RectTransform>();
    // The facts share one rectangle, the bottom fifth of the screen, so each starts switched off;
    // two shown together would lie on top of each other.
    for (const char* fact : {"FactCinderjaw", "FactBrawnox", "FactZipwing"}) {
        engine::GameObject* factObject = Element(*root, fact, {0, 0}, {1, 0.2f});
        factObject->SetActive(false);
        screen.factObjects.emplace_back(factObject);
    }
    root->SetActive(false);
    // The braces copy the struct into the list, so its fields must be filled in before this call;
    // a later change to the local would not reach the overlay.
    overlay->SetLoadingScreens({screen});

    // The anchors put the icon in the bottom right corner, 7% of the width and 10% of the height.
    auto* icon =
        Element(*canvasObject, "LoadingIcon", {0.9f, 0.05f}, {0.97f, 0.15f})->AddComponent<engine::Image>();
    overlay->SetLoadingIcon(icon);

    // The events are looked up once, while the scene is built, so the global references have to
    // exist by then. Without them the scene is still built, but the overlay is given no fade
    // events here.
    if (const GlobalReferences* globals = GlobalReferences::instance())
        overlay->SetFadeEvents(globals->fadeToBlackTrigger.gameEventData.Get(),
                               globals->fadeFromBlackTrigger.gameEventData.Get());
}

const engine::SceneRegistrar kCameraFade("CameraFade", &BuildCameraFade);

}  // namespace
}  // namespace veyran::content
