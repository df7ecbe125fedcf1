/*
 * The localised text wins over the plain one, and only that branch passes the label through
 * EnableRtl.
 */
#include "story/missions/mission_data.h"

#include "engine/ui/rich_text_label.h"

engine::RichTextLabel& MissionData::GetMissionDescription(engine::RichTextLabel& label) const {
    if (const Corvo::Lingva::LingvaData* lingva = descriptionLingva.Get()) {
        label.SetText(lingva->GetLine());
        return Corvo::Lingva::LingvaData::EnableRtl(label);
    }
    label.SetText(description);
    return label;
}
