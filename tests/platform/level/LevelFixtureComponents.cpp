/*
 * Registers the fixture components so level files can create them by class name, and defines the
 * save key a LoaderSafe reports.
 */
#include "platform/level/LevelFixtureComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace platform::fixture {

GF_REGISTER_COMPONENT(LoaderCrate);
GF_REGISTER_COMPONENT(LoaderGadget);
GF_REGISTER_COMPONENT(LoaderRules);
GF_REGISTER_COMPONENT(LoaderSafe);
GF_REGISTER_COMPONENT(LoaderTill);
GF_REGISTER_COMPONENT(LoaderVault);

void LoaderSafe::CollectSaveKeys(std::vector<std::string>& keys) const {
    // Position plays no part: any object named "Safe" gives "SafeSum" with the default slot.
    keys.push_back(gameObject().name() + _slot);
}

}  // namespace platform::fixture
