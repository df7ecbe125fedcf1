/*
 * Checks a receiver that hides its own object and a prompt at start-up and then, whenever its
 * event is sent, shows the label's object and writes the payload's "Id" string on it.
 */
#include "ui/hud/event_receiver_set_text.h"

#include <gtest/gtest.h>

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/rich_text_label.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "support/runtime_fixture.h"

namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;

class EventReceiverSetTextTest : public veyran::testing::RuntimeTest {};

TEST_F(EventReceiverSetTextTest, HidesItselfAndThePromptThenShowsEachSentIdOnTheLabel) {
    GameEventData* signedIn = engine::Assets::Create<GameEventData>("User Signed In");
    engine::GameObject* labelObject = engine::GameObject::Create("User Name");
    // Hidden beforehand, so finding it active later shows that the event switched it on.
    labelObject->SetActive(false);
    auto* label = labelObject->AddComponent<engine::RichTextLabel>();
    engine::GameObject* prompt = engine::GameObject::Create("Change User");
    engine::GameObject* object = nullptr;
    {
        // Event, label and prompt are all set before the batch closes, and the hiding is checked
        // only after that.
        engine::CreationBatch batch(world());
        object = engine::GameObject::Create("Set Text");
        auto* receiver = object->AddComponent<EventReceiver_SetText>();
        receiver->SetGameEvent(signedIn);
        receiver->SetLabel(label);
        receiver->SetChangeUserText(prompt);
    }
    EXPECT_FALSE(object->activeSelf());
    EXPECT_FALSE(prompt->activeSelf());

    GameEventInfo payload;
    payload.PutString("Id", "Ardent Fox");
    // The receiver's own object is inactive by now, so it has to hear the event without being
    // active.
    GameEventManager::Invoke(signedIn, payload);
    EXPECT_TRUE(labelObject->activeSelf());
    EXPECT_EQ(label->text(), "Ardent Fox");
    GameEventInfo second;
    second.PutString("Id", "Quiet Owl");
    // A second send replaces the text and does not add to it.
    GameEventManager::Invoke(signedIn, second);
    EXPECT_EQ(label->text(), "Quiet Owl");
}

}  // namespace
