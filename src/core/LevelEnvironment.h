// Applies the level's sky and fog to the world's RenderSettings when it is created: a copy of the
// configured sky, turned once by the game time so far if it rotates, and the fog colour, mode,
// density and distances.
#pragma once

#include "platform/base/Math.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkyMaterial.h"
#include "platform/scene/Component.h"

namespace gf {

class LevelEnvironment : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_skybox", &LevelEnvironment::_skybox);
        f("_isSkyboxRotate", &LevelEnvironment::_isSkyboxRotate);
        f("_skyboxRotationSpeed", &LevelEnvironment::_skyboxRotationSpeed);
        f("_fogColor", &LevelEnvironment::_fogColor);
        f("_fogMode", &LevelEnvironment::_fogMode);
        f("_fogDensity", &LevelEnvironment::_fogDensity);
        f("_fogStartDistance", &LevelEnvironment::_fogStartDistance);
        f("_fogEndDistance", &LevelEnvironment::_fogEndDistance);
    }

    void Awake() override;

  private:
    platform::SkyMaterial _skybox;
    bool _isSkyboxRotate = false;
    float _skyboxRotationSpeed = 0.0f;  // degrees per second of game time
    platform::Vec4 _fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    platform::FogMode _fogMode = platform::FogMode::ExponentialSquared;
    float _fogDensity = 0.01f;
    float _fogStartDistance = 0.0f;
    float _fogEndDistance = 300.0f;
};

}  // namespace gf
