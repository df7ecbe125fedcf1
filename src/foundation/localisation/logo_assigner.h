#pragma once

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/ui/image.h"

// Shows the game's logo in the version for the device's system language, once, when the component
// is created. The image is `_logoImage`, or the image on the same object when none is set.
class LogoAssigner : public engine::Component {
public:
    engine::Image* logoImage() const { return _logoImage.Get(); }

    // Authoring: set before the object is first active (creation happens then).
    void SetLogoImage(engine::Image* image) { _logoImage = image; }

private:
    void Awake() override;

    engine::Ref<engine::Image> _logoImage;
};
