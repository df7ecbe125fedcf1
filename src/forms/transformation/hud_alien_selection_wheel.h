#pragma once

#include <vector>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/runtime/routine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "forms/transformation/actor_transformation.h"
#include "forms/transformation/wheel_element.h"
#include "foundation/events/secure_event.h"
#include "ui/hud/hud_element.h"

class Actor_Input;
class Actor_Player;

// The radial form menu of a player's HUD. It opens and closes with the actor's wheel flag (the
// form switch's selectionWheelEvent); while open, a stick pointed past 0.85 hovers the element
// whose angle range holds the stick's angle (degrees clockwise from straight up), the select button
// switches to the hovered form, the four slot buttons put it into a quick-switch slot and the menu's
// back button closes the wheel.
//
// Element i shows form i of the switch's form list, and the hovered position is used as an index
// into that list. A form that is locked or disabled is never switched to: its element pulses red
// twice and the wheel closes. Choosing a form hides the wheel at once; from the human form the switch
// waits for his device animation (kHumanSelectDelay of real time), from any other it happens at once.
class HUD_AlienSelectionWheel : public HUD_Element {
public:
    using WheelEvent = Corvo::Common::Utility::SecureEvent<>;

    static constexpr float kAxisThreshold = 0.85f;    // stick length that points
    static constexpr float kFadeInRate = 4;           // rings per real second
    static constexpr int kInputBlockFrames = 5;       // character frames blocked as the wheel closes
    static constexpr float kHumanSelectDelay = 0.7f;  // real seconds

    // ---- HUD calls --------------------------------------------------------------------------------
    void AssignActorBehaviours() override;  // caches input, form switch and player; hears the wheel flag
    bool CanDisplay() const override { return _wheelOpen; }

    // ---- Commands ---------------------------------------------------------------------------------
    void SelectWheelEventReceived(bool open);  // true opens, false closes
    void OpenWheel();                          // nothing when open already
    void CloseWheel();                         // nothing when closed already
    void SelectAlien();                        // the hovered form, or the pulse, or a close
    void AssignFavorite(Actor_Transformation::FavoriteDirection direction);  // the hovered form to a slot
    engine::Routine SelectAlienRoutine();

    // ---- Queries ----------------------------------------------------------------------------------
    bool wheelOpen() const { return _wheelOpen; }
    int hoverIndex() const { return _hoverIndex; }        // -1: nothing hovered
    float currentAngle() const { return _currentAngle; }  // degrees, 0..360
    float fadeInTimer() const { return _fadeInTimer; }    // 0..1
    const std::vector<WheelElement>& wheelElements() const { return _wheelElements; }
    WheelEvent& alienWheelOpenEvent() { return _alienWheelOpenEvent; }
    WheelEvent& alienWheelCloseEvent() { return _alienWheelCloseEvent; }
    WheelEvent& alienWheelSelectedEvent() { return _alienWheelSelectedEvent; }

    // ---- Authoring --------------------------------------------------------------------------------
    // One element per form, in the order of the form switch's list; element 0 wraps over 0 degrees.
    void SetWheelElements(std::vector<WheelElement> elements);
    struct Rings {
        engine::Image* selectionRing = nullptr;
        engine::RectTransform* ringsInner = nullptr;
        engine::RectTransform* ringsOuter = nullptr;
        engine::CanvasGroup* ringsGroup = nullptr;
    };
    void SetRings(const Rings& rings, engine::Color selectedColor, engine::Color lockedColor);

protected:
    void Start() override;   // closes the wheel (nothing on a closed one)
    void Update() override;  // visibility, the rings' fade, then pointing and the buttons while open

private:
    void Point();
    void Buttons();
    AlienData* HoveredForm() const;  // the form list's entry at the hovered position, or none
    const WheelElement* HoveredElement() const;

    std::vector<WheelElement> _wheelElements;
    engine::Ref<engine::Image> _selectionRing;
    engine::Ref<engine::RectTransform> _ringsInner, _ringsOuter;
    engine::Ref<engine::CanvasGroup> _ringsGroup;
    engine::Color _selectedColor{1, 1, 1, 1};
    engine::Color _lockedColor{0.5f, 0.5f, 0.5f, 1};

    // Cached from the HUD's actor; each may be none.
    engine::Ref<Actor_Input> _input;
    engine::Ref<Actor_Transformation> _transformation;
    engine::Ref<Actor_Player> _player;

    float _currentAngle = 0;  // degrees
    int _hoverIndex = -1;
    float _fadeInTimer = 0;
    bool _wheelOpen = false;
    mutable engine::LogOnce _badHover;  // a hovered position past the end of the form list
    WheelEvent _alienWheelOpenEvent;
    WheelEvent _alienWheelCloseEvent;
    WheelEvent _alienWheelSelectedEvent;
};
