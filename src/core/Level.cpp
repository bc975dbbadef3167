/*
 * Registers Level as a component; its behaviour is all in the header.
 */
#include "core/Level.h"

#include "platform/scene/ComponentRegistry.h"

namespace gf {

GF_REGISTER_COMPONENT(Level);

}  // namespace gf
