#include "core/Level.h"

#include "platform/ComponentRegistry.h"

namespace gf {

GF_REGISTER_COMPONENT(Level);

}  // namespace gf
