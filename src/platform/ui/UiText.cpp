/*
 * Enters UiText in the component registry; its accessors are in the header.
 */
#include "platform/ui/UiText.h"

#include "platform/scene/ComponentRegistry.h"

namespace platform {

GF_REGISTER_COMPONENT(UiText);

}  // namespace platform
