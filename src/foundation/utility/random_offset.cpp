/*
 * Draws a new value at every state entry, whatever the layer or length.
 */
#include "foundation/utility/random_offset.h"

#include "engine/core/random.h"

void RandomOffset::OnStateEnter(engine::Animator& animator, int /*layer*/, float /*length*/) {
    animator.SetFloat("Offset", engine::Random::Value());
}
