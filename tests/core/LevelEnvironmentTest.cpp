// The level's sky and fog go into the world's render settings when the environment is created; a
// rotating sky is turned once by the game time so far.
#include "core/LevelEnvironment.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/render/RenderSettings.h"
#include "ui/UiFixture.h"

namespace gf {
namespace {

// Loads a scene holding one LevelEnvironment and reads the outcome from the world's render
// settings. Values are applied while the scene loads, so game time that should affect the sky has
// to pass before CreateEnvironment is called. The one difference between the two scenes is whether
// the sky rotates; the fog, colours and speed are the same.
class LevelEnvironmentTest : public test::ShellTest {
  protected:
    void CreateEnvironment(bool isSkyboxRotate) {
        Load(R"({ "objects": [ { "name": "Environment", "components": [ {
            "type": "LevelEnvironment",
            "_skybox": { "topColor": [0.1, 0.2, 0.3, 1], "horizonColor": [0.9, 0.8, 0.7, 1],
                         "rotation": 5 },
            "_isSkyboxRotate": )" +
             std::string(isSkyboxRotate ? "true" : "false") + R"(,
            "_skyboxRotationSpeed": 3,
            "_fogColor": [0.4, 0.5, 0.6, 1], "_fogMode": "Linear", "_fogDensity": 0.02,
            "_fogStartDistance": 15, "_fogEndDistance": 80 } ] } ] })");
    }

    const platform::RenderSettings& Settings() const { return world.renderSettings(); }
};

TEST_F(LevelEnvironmentTest, TheFogAndACopyOfTheSkyAreApplied) {
    CreateEnvironment(false);
    EXPECT_EQ(Settings().fogColor, platform::Vec4(0.4f, 0.5f, 0.6f, 1.0f));
    EXPECT_EQ(Settings().fogMode, platform::FogMode::Linear);
    EXPECT_EQ(Settings().fogDensity, 0.02f);
    EXPECT_EQ(Settings().fogStartDistance, 15.0f);
    EXPECT_EQ(Settings().fogEndDistance, 80.0f);
    EXPECT_EQ(Settings().sky.topColor, platform::Vec4(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_EQ(Settings().sky.horizonColor, platform::Vec4(0.9f, 0.8f, 0.7f, 1.0f));
    EXPECT_EQ(Settings().sky.rotation, 5.0f) << "a still sky keeps its own rotation";
}

TEST_F(LevelEnvironmentTest, ARotatingSkyIsTurnedOnceByTheGameTimeSoFar) {
    world.time().SetTimeScale(0.5f);
    // Has to run before the environment exists, since the angle is worked out at creation.
    Seconds(20.0f);  // 10 s of game time
    CreateEnvironment(true);
    // 10 s of game time at a speed of 3 gives 30. The sky's own rotation of 5 is replaced and not
    // added, which would give 35.
    EXPECT_FLOAT_EQ(Settings().sky.rotation, 30.0f);
    // Another 2.5 s of game time would add 7.5 if the sky kept turning.
    Seconds(5.0f);
    EXPECT_FLOAT_EQ(Settings().sky.rotation, 30.0f) << "not updated afterwards";
}

}  // namespace
}  // namespace gf
