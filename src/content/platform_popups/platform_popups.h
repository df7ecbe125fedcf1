#pragma once

class GlobalReferences;

namespace veyran::content {

// The platform popups (controller lost, game suspended, nobody signed in, user changed): their
// templates, and the global references' four popup triggers pointed at the platform host's show
// event with each one's template as "Prefab". Runs with the preloaded assets.
void LoadPlatformPopups(GlobalReferences& references);

// The platform popup host of the persistent scene: its canvas, the host with its own keyboard-driven
// actor, and the controller that shows the popups the triggers above ask for.
void BuildPlatformPopupHost();

}  // namespace veyran::content
