#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/runtime/routine.h"
#include "engine/scene/component.h"
#include "engine/ui/canvas_group.h"

// The second scene: shows its legal screens in turn, each for its length in game seconds with a
// cross-fade, then fades out and loads the main menu with the overworld behind it. It takes no
// input; the sequence runs to its end.
class LegalScreenController : public engine::Component {
public:
    // One screen. Its alpha runs from -1 to 1 while the canvas group shows it clamped to 0..1, so a
    // screen becoming current stays hidden for one fade length while the previous one fades out.
    struct LegalScreen {
        engine::Ref<engine::CanvasGroup> canvasGroup;  // the screen's content
        float length = 0;                              // seconds it stays current
        float _currentAlpha = -1;                      // -1..1
        float _fadeLength = 0.25f;                     // seconds per unit of alpha

        void Reset();    // hidden at once
        void FadeIn();   // one frame towards 1
        void FadeOut();  // one frame towards -1

    private:
        void Show();
    };

    // ---- Designers' settings (before the component starts) ----------------------------------------
    void SetLegalScreens(std::vector<LegalScreen> screens) { _legalScreens = std::move(screens); }

    // ---- Queries ----------------------------------------------------------------------------------
    const std::vector<LegalScreen>& legalScreens() const { return _legalScreens; }
    int legalScreenIndex() const { return _legalScreenIndex; }  // past the last once done
    float timer() const { return _timer; }                      // seconds left for the current screen
    bool done() const { return _done; }

    // ---- Steps ------------------------------------------------------------------------------------
    void NextAction();

private:
    void Start() override;
    void Update() override;
    engine::Routine NextScene();  // real time

    std::vector<LegalScreen> _legalScreens;  // in showing order
    int _legalScreenIndex = 0;
    float _timer = 0;
    bool _done = false;
};
