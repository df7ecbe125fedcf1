#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/data_asset.h"
#include "engine/scene/prefab.h"
#include "engine/ui/sprite.h"
#include "foundation/localisation/lingva_data.h"

// One form's record, the human form included: its names and texts for the menus, both heroes'
// icons and templates, and its colour. Authored data with no behaviour.
//
// The asset's name is the form's stable identifier: saved records name the form by it, never by
// its display text, which changes with the language.
class AlienData : public engine::DataAsset {
public:
    using engine::DataAsset::DataAsset;

    using Text = engine::Ref<Corvo::Lingva::LingvaData>;
    using Sprite = engine::Ref<engine::Sprite>;
    using Template = engine::Ref<engine::Prefab>;

    const std::string& alienID() const { return name(); }  // the stable identifier

    Text alienName;  // display name
    std::string alienDescription;
    Sprite icon;                                // Jory's
    Sprite iconDax;                             // Dax's
    Template transformationPrefab;              // the form's template for Jory
    Template transformationPrefabDax;           // the form's template for Dax
    Sprite ability1IconJory, ability2IconJory;  // none: no icon shown
    Sprite ability1IconDax, ability2IconDax;
    std::string ability1IconID, ability2IconID;  // input action whose button icon is shown; empty: none
    Text ability1Name, ability2Name;
    Text ability1Description, ability2Description;
    engine::Color color{1, 1, 1, 1};
};
