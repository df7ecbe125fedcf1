#pragma once

#include "engine/core/object.h"
#include "engine/render/post_process_profile.h"
#include "engine/scene/component.h"

namespace engine {

// Where a post-processing profile applies: everywhere when global, else inside the object's
// colliders; blended by weight, higher priority over lower. Data only.
class PostProcessVolume final : public Component {
public:
    PostProcessProfile* profile() const { return profile_.Get(); }
    void SetProfile(PostProcessProfile* profile) { profile_ = profile; }
    bool isGlobal() const { return isGlobal_; }
    void SetGlobal(bool global) { isGlobal_ = global; }
    float weight() const { return weight_; }  // 0..1
    void SetWeight(float weight) { weight_ = weight < 0 ? 0 : (weight > 1 ? 1 : weight); }
    float priority() const { return priority_; }
    void SetPriority(float priority) { priority_ = priority; }

private:
    Ref<PostProcessProfile> profile_;
    bool isGlobal_ = true;
    float weight_ = 1;
    float priority_ = 0;
};

}  // namespace engine
