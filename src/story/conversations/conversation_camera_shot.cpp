#include "story/conversations/conversation_camera_shot.h"

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

void ConversationCameraShot::Start() {
    // The preview camera would otherwise draw over the player's view.
    if (transform().childCount() > 0) engine::Destroy(&transform().GetChild(0)->gameObject());
}
