/*
 * Registers the UiText component type through the component registry's macro.
 */
#include "platform/UiText.h"

#include "platform/ComponentRegistry.h"

namespace platform {

GF_REGISTER_COMPONENT(UiText);

}  // namespace platform
