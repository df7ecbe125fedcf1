/*
 * Builds a player whose form wheel can be driven by hand and whose wheel art can be inspected.
 * MakeWheelPlayer assembles the hero through a callback, hangs a wheel and a panel under a new
 * HUD, and hands back pointers to the parts; Press and Point then feed the input sets and step
 * frames. The art of the wheel made last stays in the fixture, so a test can compare an element's
 * images with the named sprites and the two colours. The scene objects are created through the
 * engine, and the structs here just point at them.
 */
#pragma once

// The form world with a player whose action sets no device writes (the test presses his buttons
// and points his stick), his health and conversation, and his HUD holding the selection wheel and
// the form panel, each with its art as plain UI objects.

#include <string>
#include <vector>

#include "combat/damage/actor_health_and_death.h"
#include "content/heroes/hero_builder.h"
#include "engine/core/curve.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "form_world.h"
#include "forms/transformation/hud_alien.h"
#include "forms/transformation/hud_alien_selection_wheel.h"
#include "forms/transformation/wheel_element.h"
#include "foundation/utility/animation_curves.h"
#include "player/actor/actor_player.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/input/input_system_menu.h"
#include "story/conversations/actor_conversation.h"
#include "ui/hud/hud.h"

namespace forms_test {

// The parts of one wheel element, kept so that tests can look at what the wheel did to them. The
// group and the parent rect sit on the element's root object; the picture and its rect share one
// child.
struct ElementArt {
    engine::CanvasGroup* group = nullptr;
    engine::RectTransform* parent = nullptr;
    engine::Image* background = nullptr;
    engine::Image* frame = nullptr;
    engine::Image* picture = nullptr;
    engine::RectTransform* pictureRect = nullptr;
};

// Plain pointers into one player's scene objects, copied freely and owning nothing. They stay null
// until MakeWheelPlayer has filled them.
struct WheelPlayer {
    veyran::content::Hero hero;
    InputSystem_Character* character = nullptr;
    InputSystem_Menu* menu = nullptr;
    Actor_Input* input = nullptr;
    Actor_Transformation* transformation = nullptr;
    Actor_HealthAndDeath* health = nullptr;
    Actor_Conversation* conversation = nullptr;
    HUD* hud = nullptr;
    HUD_AlienSelectionWheel* wheel = nullptr;
    HUD_Alien* panel = nullptr;
};

class WheelWorld : public FormWorld {
public:
    // These colours are handed to the wheel's rings, and the locked one to each element as well,
    // so a test can compare against the constants.
    static constexpr engine::Color kSelected{0, 1, 0, 1};
    static constexpr engine::Color kLocked{0.3f, 0.3f, 0.3f, 1};

    WheelWorld() {
        engine::Assets::Create<Corvo::Common::Utility::AnimationCurves>();  // the locked pulse's curve
        // The names are the keys SpriteNamed searches by, so a rename here has to be made in
        // MakeWheelPlayer too.
        for (const char* name : {"NormalBG", "HighlightedBG", "UnlockedFrame", "LockedFrame", "Picture",
                                 "LockedPicture", "NoFavorite", "DisabledFavorite"})
            sprites.push_back(engine::Assets::Create<engine::Sprite>(name));
    }

    // A linear search by exact name. An unknown name gives null, which would be passed on to the
    // element without complaint.
    engine::Sprite* SpriteNamed(const std::string& name) const {
        for (engine::Sprite* sprite : sprites)
            if (sprite->name() == name) return sprite;
        return nullptr;
    }

    // The four forms' wheel: element 0 covers 315..45 degrees (over 0), then 90 degrees each clockwise.
    WheelPlayer MakeWheelPlayer(const std::string& name = "Jory", const engine::Vector3& feet = {0, 0, 0}) {
        WheelPlayer p;
        veyran::content::HeroOptions options;
        options.name = name;
        options.position = feet;
        // The builder's own player and camera parts are turned off; the callback below adds
        // Actor_Player and the input itself, so that the test holds their pointers.
        options.player = false;
        options.camera = false;
        // Captures the local p by reference, so the callback must have run before this function
        // returns. Its pushes also set the order in which these behaviours join the list.
        options.extra = [&](engine::GameObject& object, std::vector<ActorBehaviour*>& behaviours) {
            behaviours.push_back(object.AddComponent<Actor_Player>());
            const veyran::content::HeroInput sets = veyran::content::AddHeroInput(object, false);
            p.character = sets.character;
            p.menu = sets.menu;
            behaviours.push_back(p.input = sets.input);
            behaviours.push_back(p.health = object.AddComponent<Actor_HealthAndDeath>());
            behaviours.push_back(p.conversation = object.AddComponent<Actor_Conversation>());
            p.transformation = object.AddComponent<Actor_Transformation>();
            // The form list and the events are set before the behaviour is put in the list. The
            // forms stand in the same order as the wheel's elements below.
            p.transformation->SetAliens(jory, {jory, cinderjaw, brawnox, grolt});
            p.transformation->SetEvents(events);
            behaviours.push_back(p.transformation);
        };
        p.hero = veyran::content::BuildHero(options);

        p.hud = engine::GameObject::Create(name + " HUD")->AddComponent<HUD>();
        p.wheel = Widget<HUD_AlienSelectionWheel>(*p.hud, "Wheel");
        // Child 0 is the object Widget just made as the wheel's parent object. All the art goes
        // beneath it, so nothing else may be attached to the wheel before this line.
        engine::GameObject* shown = &p.wheel->transform().GetChild(0)->gameObject();
        std::vector<WheelElement> elements;
        const std::vector<AlienData*> order{jory, cinderjaw, brawnox, grolt};
        std::vector<ElementArt> art;
        for (int i = 0; i < 4; ++i) {
            ElementArt a;
            engine::GameObject* root = Child(*shown, "Element " + std::to_string(i));
            a.group = root->AddComponent<engine::CanvasGroup>();
            a.parent = root->AddComponent<engine::RectTransform>();
            a.background = Child(*root, "Background")->AddComponent<engine::Image>();
            a.frame = Child(*root, "Frame")->AddComponent<engine::Image>();
            engine::GameObject* picture = Child(*root, "Picture");
            a.picture = picture->AddComponent<engine::Image>();
            a.pictureRect = picture->AddComponent<engine::RectTransform>();
            // Element 0 is the special case, as its range crosses zero and its lower bound is the
            // larger one. The others follow from 45: i = 1 gives 45 to 135, i = 2 gives 135 to
            // 225, i = 3 gives 225 to 315, which closes the circle.
            const float lower = i == 0 ? 315.0f : 45.0f + 90.0f * static_cast<float>(i - 1);
            const float upper = i == 0 ? 45.0f : lower + 90.0f;
            WheelElement element;
            element.Set(i, order[static_cast<size_t>(i)], {lower, upper},
                        {a.group, a.parent, a.background, a.frame, a.picture, a.pictureRect},
                        {SpriteNamed("NormalBG"), SpriteNamed("HighlightedBG"), SpriteNamed("UnlockedFrame"),
                         SpriteNamed("LockedFrame"), SpriteNamed("Picture"), SpriteNamed("LockedPicture")},
                        kLocked, engine::AnimationCurve::Linear(0, 0, 1, 1));
            elements.push_back(std::move(element));
            art.push_back(a);
        }
        // Index i here is wheel element i. A second call overwrites this, so a test with two
        // players must copy the first one's art beforehand.
        elementArt = art;
        p.wheel->SetWheelElements(std::move(elements));
        HUD_AlienSelectionWheel::Rings rings;
        rings.selectionRing = Child(*shown, "Ring")->AddComponent<engine::Image>();
        engine::GameObject* ringsRoot = Child(*shown, "Rings");
        rings.ringsGroup = ringsRoot->AddComponent<engine::CanvasGroup>();
        rings.ringsInner = Child(*ringsRoot, "Inner")->AddComponent<engine::RectTransform>();
        rings.ringsOuter = Child(*ringsRoot, "Outer")->AddComponent<engine::RectTransform>();
        p.wheel->SetRings(rings, kSelected, kLocked);
        ring = rings;

        p.panel = Widget<HUD_Alien>(*p.hud, "Panel");
        // Comes last, when the wheel already has its elements and rings and both widgets hang
        // under the HUD.
        p.hud->SetCurrentActor(p.hero.actor);
        return p;
    }

    // The component sits on the widget object while its parent object is a separate child, so the
    // art can be hidden without touching the object that carries the component. T must offer
    // SetParentObject.
    template <class T>
    static T* Widget(HUD& hud, const std::string& name) {
        engine::GameObject* widget = Child(hud.gameObject(), name);
        auto* element = widget->AddComponent<T>();
        element->SetParentObject(Child(*widget, name + " shown"));
        return element;
    }

    static engine::GameObject* Child(engine::GameObject& parent, const std::string& name) {
        engine::GameObject* child = engine::GameObject::Create(name);
        child->transform().SetParent(&parent.transform(), false);
        return child;
    }

    // The button down for one frame, up the next.
    void Press(Corvo::Common::Input::InputButton& button) {
        // A frame runs after each change, so the game sees the press and the release apart. The
        // call takes two frames in all, and the button is up when it returns.
        button.UpdateButton(true);
        StepFrames(1);
        button.UpdateButton(false);
        StepFrames(1);
    }

    // The wheel stick at `degrees` clockwise from up, `length` long, for one frame.
    void Point(WheelPlayer& p, float degrees, float length = 1) {
        // Sine goes to x and cosine to y, which makes zero point up and the angle grow clockwise:
        // 0 gives (0, 1), 90 gives (1, 0), 180 gives (0, -1). A length of 0 centres the stick.
        const float radians = glm::radians(degrees);
        p.character->alienSelectionWheelAxis.SetAxisRaw(
            {length * std::sin(radians), length * std::cos(radians)});
        StepFrames(1);
    }

    std::vector<engine::Sprite*> sprites;
    std::vector<ElementArt> elementArt;  // of the last wheel made
    // Copied from the last wheel made, like elementArt.
    HUD_AlienSelectionWheel::Rings ring;
};

}  // namespace forms_test
