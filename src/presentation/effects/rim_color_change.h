#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "foundation/events/secure_event.h"
#include "foundation/utility/group_request.h"
#include "foundation/utility/request_group.h"

class RimColorChange;

// Who asks for a glow; the higher level wins.
enum class RimColorChangePriorityLevel : int32_t { Consumable = 0, Rage = 1, SuperSpeed = 2 };

// Raised once, when the request is destroyed; carries the request.
class RimColorChangeEvent : public Corvo::Common::Utility::SecureEvent<RimColorChange*> {
public:
    RimColorChangeEvent() = default;
};

// One party's wish for a glow along the form's silhouette. Owned, added and destroyed like a
// MovementSource: the owner keeps it, adds it to the actor's rim colour group and destroys it when
// its effect ends, which takes it out of every group that holds it.
class RimColorChange : public GroupRequest<RimColorChange, RimColorChangeEvent> {
public:
    RimColorChange(std::string newTag, RimColorChangePriorityLevel priority, const engine::Color& newColor,
                   float newAmount);
    ~RimColorChange();  // destroys it first

    // Destroy(): once, sets `destroyed` and raises destroyEvent (GroupRequest).

    // ---- Queries ----------------------------------------------------------------------------------
    const engine::Color& color() const { return color_; }
    float amount() const { return amount_; }  // the shader's rim strength
    const std::string& tag() const { return tag_; }
    RimColorChangePriorityLevel priorityLevel() const { return priorityLevel_; }

private:
    engine::Color color_;
    float amount_ = 0;
    std::string tag_;  // "Roar", "Super Speed"
    RimColorChangePriorityLevel priorityLevel_;
};

struct RimColorChangeRules {
    static constexpr RequestOrder order = RequestOrder::HighestFirst;
    static constexpr std::size_t typical = 4;
    static constexpr RequestGroupWords words{
        .group = "RimColorChangeGroup",
        .operation = "AddRimColorChange",
        .kind = "rim colour request",
        .noun = "request",
        .remedy = "Create a new request each time the glow starts again."};
};

// The glows asked of one form, highest level first; the head alone is shown.
class RimColorChangeGroup {
public:
    // Once; a destroyed request is refused with an error.
    void AddRimColorChange(RimColorChange* change) { _rimColorChanges.Add(change); }

    RimColorChange* GetRimColor() const {  // the winning request; none when nobody asks
        return _rimColorChanges.empty() ? nullptr : _rimColorChanges.requests().front();
    }
    const std::vector<RimColorChange*>& rimColorChanges() const { return _rimColorChanges.requests(); }

private:
    RequestGroup<RimColorChange, RimColorChangeRules> _rimColorChanges;  // highest level first
};
