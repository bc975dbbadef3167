/*
 * Registers the UiImage component type through the component registry's macro.
 */
#include "platform/UiImage.h"

#include "platform/ComponentRegistry.h"

namespace platform {

GF_REGISTER_COMPONENT(UiImage);

}  // namespace platform
