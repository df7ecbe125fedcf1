/*
 * Selects a debug menu row and reads what changed from the static queries of Actor_Transformation
 * and from a counter of close-menu sends. The fixture makes the event, listens to it and hands it
 * to the row; one test then selects the row with a lead player present, the other without one.
 */
#include "devtools/options_element_unlock_all_aliens.h"

#include <gtest/gtest.h>

#include "engine/scene/game_object.h"
#include "forms/transformation/form_world.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_manager.h"

namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Common::GameEvents::GameEventTrigger;

// The debug menu row with a close-menu event that counts its sends.
class UnlockAllAliensRowTest : public forms_test::FormWorld {
protected:
    UnlockAllAliensRowTest() {
        auto* close = engine::Assets::Create<GameEventData>("CloseDebugMenu");
        GameEventManager::AddListener(close, [this](const GameEventInfo&) { ++closes; });
        row = engine::GameObject::Create("Unlock all forms")->AddComponent<OptionsElement_UnlockAllAliens>();
        row->SetCloseMenuEvent(GameEventTrigger(close));
    }

    OptionsElement_UnlockAllAliens* row = nullptr;
    int closes = 0;
};

TEST_F(UnlockAllAliensRowTest, SelectingItUnlocksAndEnablesEveryFormOfTheLeadThenClosesTheMenu) {
    forms_test::Player lead = MakePlayer("Jory");
    StepFrames(2);
    // Locking and disabling come first so that the checks after the selection cannot pass on
    // leftovers from setup; the two assertions confirm that start on one form.
    for (AlienData* form : forms) lead.transformation->LockAlien(form);
    Send(events.disableAllEvent.Get(), nullptr);
    ASSERT_FALSE(Actor_Transformation::IsUnlocked(brawnox));
    ASSERT_FALSE(Actor_Transformation::IsEnabled(brawnox));

    // No frame is stepped between this call and the checks, so unlocking, enabling and closing
    // must be finished when it returns.
    row->ReceiveSelect();
    for (AlienData* form : forms) {
        EXPECT_TRUE(Actor_Transformation::IsUnlocked(form));
        EXPECT_TRUE(Actor_Transformation::IsEnabled(form));
    }
    EXPECT_EQ(closes, 1);
}

TEST_F(UnlockAllAliensRowTest, WithoutAPlayerItOnlyClosesTheMenu) {
    row->ReceiveSelect();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(Actor_Transformation::IsUnlocked(cinderjaw));
}

}  // namespace
