#include "core/LevelEnvironment.h"

#include "platform/app/World.h"
#include "platform/base/Time.h"
#include "platform/scene/ComponentRegistry.h"

namespace gf {

void LevelEnvironment::Awake() {
    platform::RenderSettings& settings = world().renderSettings();

    // The configured sky stays as it is; the scene gets its own copy.
    platform::SkyMaterial sky = _skybox;
    if (_isSkyboxRotate)
        sky.rotation = static_cast<float>(time().time()) * _skyboxRotationSpeed;
    settings.sky = sky;

    settings.fogColor = _fogColor;
    settings.fogMode = _fogMode;
    settings.fogDensity = _fogDensity;
    settings.fogStartDistance = _fogStartDistance;
    settings.fogEndDistance = _fogEndDistance;
}

GF_REGISTER_COMPONENT(LevelEnvironment);

}  // namespace gf
