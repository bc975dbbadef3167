// Environment data for the renderer: particle bursts and the world's fog and sky settings.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/app/World.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/FieldContext.h"
#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"
#include "support/Frame.h"

namespace platform {
namespace {

using gf::test::kFrame;

// Checks particle bursts against the world's clock and the loading of fog and sky settings from
// JSON. The burst tests step a World by whole frames, so play times and endings follow game time
// and not the wall clock. The settings tests run the field loader on a bare RenderSettings. For
// that they need a context whose Fail throws LevelError, so a rejected value reaches the test as
// an exception, while object and template lookups find nothing.
class FailingContext : public FieldContext {
  public:
    [[noreturn]] void Fail(const std::string& message) override { throw LevelError(message); }
    void ResolveObject(const std::string&, Resolver) override {}
    const Template* FindTemplate(std::string_view) override { return nullptr; }
    void PushField(std::string) override {}
    void PopField() override {}
};

TEST(ParticleEffectTest, ABurstStartsOnPlayAndEndsWhenStoppedOrItsParticlesDie) {
    World world;
    GameObject* sparkle = world.CreateObject("Sparkle");
    auto* effect = sparkle->AddComponent<ParticleEffect>();
    effect->lifetime = 0.5f;
    EXPECT_FALSE(effect->isPlaying());
    EXPECT_EQ(effect->playCount(), 0);

    // Six frames bring the clock to the 0.1 s expected below, so a frame is a sixtieth of a
    // second.
    for (int i = 0; i < 6; ++i)
        world.Step(kFrame);
    effect->Play();
    EXPECT_TRUE(effect->isPlaying());
    EXPECT_NEAR(effect->lastPlayTime(), 0.1, 1e-6);
    // Thirty frames are 0.5 s, exactly the lifetime.
    for (int i = 0; i < 30; ++i)
        world.Step(kFrame);
    EXPECT_FALSE(effect->isPlaying()) << "its particles have lived their 0.5 s";

    // Stopping ends the burst at once but takes nothing off the count, which numbers plays, not
    // finished bursts.
    effect->Play();
    effect->Stop();
    EXPECT_FALSE(effect->isPlaying());
    EXPECT_EQ(effect->playCount(), 2);
}

TEST(ParticleEffectTest, PlayOnAwakeStartsABurstEachTimeItIsActivated) {
    World world;
    GameObject* puff = world.CreateObject("Puff");
    // Inactive before the component is added, so that playOnAwake is already set when the object
    // first wakes.
    puff->SetActive(false);
    auto* effect = puff->AddComponent<ParticleEffect>();
    effect->playOnAwake = true;
    EXPECT_EQ(effect->playCount(), 0);
    puff->SetActive(true);
    EXPECT_EQ(effect->playCount(), 1);
    puff->SetActive(false);
    puff->SetActive(true);
    EXPECT_EQ(effect->playCount(), 2);
}

TEST(RenderSettingsTest, FogAndSkyAreReadFromJsonByName) {
    RenderSettings settings;
    FailingContext context;
    LoadFields(FieldsOf<RenderSettings>(), &settings, nlohmann::json::parse(R"({
        "fog": true, "fogMode": "Linear", "fogStartDistance": 10, "fogEndDistance": 60,
        "sky": {"topColor": [0, 0, 1, 1], "rotation": 45}})"),
               context);
    EXPECT_TRUE(settings.fog);
    EXPECT_EQ(settings.fogMode, FogMode::Linear);
    EXPECT_EQ(settings.fogEndDistance, 60.0f);
    EXPECT_EQ(settings.sky.topColor, Vec4(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(settings.sky.rotation, 45.0f);
    // The JSON gives a sky without this key, so a nested object is merged field by field and not
    // replaced whole.
    EXPECT_EQ(settings.sky.horizonColor, SkyMaterial{}.horizonColor)
        << "unset fields keep defaults";
    EXPECT_THROW(LoadFields(FieldsOf<RenderSettings>(), &settings,
                            nlohmann::json::parse(R"({"fogMode": "Cubic"})"), context),
                 LevelError);

    World world;
    // Written through one call and read back through another: the accessor must hand out the
    // world's own settings.
    world.renderSettings().fogDensity = 0.05f;
    EXPECT_EQ(world.renderSettings().fogDensity, 0.05f);
}

}  // namespace
}  // namespace platform
