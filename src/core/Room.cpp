#include "core/Room.h"

#include "platform/scene/ComponentRegistry.h"

namespace gf {

GF_REGISTER_COMPONENT(Room);

}  // namespace gf
