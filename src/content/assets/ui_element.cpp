/*
 * Builds an interface element by parenting a new object, then adding its rectangle and setting
 * both anchors; anchors (0, 0) and (0.5, 1) span half the parent's width and its full height.
 */
#include "content/assets/ui_element.h"

#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"

namespace veyran::content {

engine::RectTransform* UIElement(engine::GameObject& parent, const std::string& name,
                                 const engine::Vector2& anchorMin, const engine::Vector2& anchorMax) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->transform().SetParent(&parent.transform(), false);
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin(anchorMin);
    rect->SetAnchorMax(anchorMax);
    return rect;
}

}  // namespace veyran::content
