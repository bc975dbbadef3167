/*
 * Makes one draw at Start: with chanceOfStaying 0.5, a draw of 0.7 destroys the object and 0.5
 * keeps it.
 */
#include "core/DestroyWithChance.h"

#include "platform/app/World.h"
#include "platform/scene/ComponentRegistry.h"

namespace gf {

void DestroyWithChance::Start() {
    if (random().Range(0.0f, 1.0f) > chanceOfStaying)
        world().Destroy(&gameObject());
}

GF_REGISTER_COMPONENT(DestroyWithChance);

}  // namespace gf
