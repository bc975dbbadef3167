/*
 * Registers the UiImage component; its accessors are inline in the header.
 */
#include "platform/ui/UiImage.h"

#include "platform/scene/ComponentRegistry.h"

namespace platform {

GF_REGISTER_COMPONENT(UiImage);

}  // namespace platform
