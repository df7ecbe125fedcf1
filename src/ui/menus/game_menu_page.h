#pragma once

#include "engine/audio/audio_emitter.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/ui/rect_transform.h"

class GameMenu;

// One page of the pause menu's carousel (map, forms, inventory, stats, options). The menu places
// every page beside the current one, 1.5 menu widths apart, and slides them there in real time; it
// tells a page when it becomes current (Open), stops being current (Close), and each frame while it
// is current (UpdatePage). A page that uses the back button itself (to leave a sub-view) says so,
// and the menu then does not close on back.
class GameMenuPage : public engine::Component {
public:
    static constexpr float kSlideSmoothTime = 0.0666f;  // real seconds

    // ---- Virtual operations, in slot order --------------------------------------------------------
    // Shows the page's root, remembers the menu and the alignment index, and places the page at once.
    // Pages prepare their first view here: the start page gets no Open.
    virtual void Initialize(GameMenu* menu, int alignmentIndex);
    virtual void Open() {}
    virtual void Close() {}
    virtual void UpdatePage() {}
    virtual bool UsingBackButton() const { return false; }

    // ---- Commands ---------------------------------------------------------------------------------
    void Browse();  // the page's sounds, each when set
    void Confirm();
    void Tab();
    void SetAlignmentIndex(int alignmentIndex) { _alignmentIndex = alignmentIndex; }
    // Puts the page at its place beside the current page: at once with `snap`, else one smooth step.
    void AlignPage(bool snap);

    // ---- Queries ----------------------------------------------------------------------------------
    int alignmentIndex() const { return _alignmentIndex; }  // 0 current, negative left, positive right
    GameMenu* parentGameMenu() const { return _parentGameMenu.Get(); }
    engine::RectTransform* pageParent() const { return _pageParent.Get(); }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetPageParent(engine::RectTransform* pageParent) { _pageParent = pageParent; }
    void SetSounds(engine::AudioEmitter* browse, engine::AudioEmitter* tab, engine::AudioEmitter* confirm) {
        _browseFmodEvent = browse;
        _tabFmodEvent = tab;
        _confirmFmodEvent = confirm;
    }

private:
    engine::Ref<engine::RectTransform> _pageParent;  // the page's root, slid sideways
    engine::Ref<engine::AudioEmitter> _browseFmodEvent;
    engine::Ref<engine::AudioEmitter> _tabFmodEvent;
    engine::Ref<engine::AudioEmitter> _confirmFmodEvent;
    int _alignmentIndex = 0;
    engine::Vector2 _positionVelocity{0, 0};  // of the slide, pixels per real second
    engine::Ref<GameMenu> _parentGameMenu;
};
