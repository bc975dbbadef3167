/*
 * Registers LoaderCrate and LoaderGadget with the component registry.
 */
#include "platform/LevelFixtureComponents.h"

#include "platform/ComponentRegistry.h"

namespace platform::fixture {

GF_REGISTER_COMPONENT(LoaderCrate);
GF_REGISTER_COMPONENT(LoaderGadget);

}  // namespace platform::fixture
