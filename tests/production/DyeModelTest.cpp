// The look of components and the component factory: a container's colour material and its eased
// fill, the tinted paint model, the item's viewer, destroy requests, and a newer factory replacing
// the older one together with its items.
#include "production/DyeModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "production/ColorizeModel.h"
#include "production/DyeFactory.h"
#include "production/MachineFixture.h"

namespace gf {
namespace {

using machines_test::DyeModelComponents;
using machines_test::json;
using machines_test::MachineTest;

// Scene with a bare container model, a paint model and a pile, without any machine, so that
// nothing but the test changes colours or fills.
class DyeModelTest : public MachineTest {
  protected:
    void SetUp() override {
        MachineTest::SetUp();
        // "Fill" begins at the model's minimum scale, (1, 0, 1), so Fill() reads 0 before the
        // first change.
        StartGame({{{"name", "Model"},
                    {"components", DyeModelComponents()},
                    {"children", {{{"name", "Fill"}, {"scale", {1, 0, 1}}}}}},
                   {{"name", "Paint"},
                    {"components",
                     {{{"type", "MeshRenderer"}, {"materials", {"/Materials/Plain"}}},
                      {{"type", "ColorizeModel"},
                       {"_renderer", "."},
                       {"_materialVariants", machines_test::ColorMaterialPaths()}}}}},
                   machines_test::Stack("Pile", 10)});
        Frames(1);
    }
    DyeModel& Model() const { return Get<DyeModel>("Model"); }
    platform::MeshRenderer& Renderer(const std::string& path) const {
        return Get<platform::MeshRenderer>(path);
    }
    const platform::Material* Plain() const { return &Get<platform::Material>("Materials/Plain"); }
    float Fill() const { return world.Find("Model/Fill")->transform().localScale().y; }
};

TEST_F(DyeModelTest, BothModelsWearTheMaterialOfANewColourAndRejectOneOutsideTheColours) {
    // The two model types are driven through function objects, so one set of checks covers both.
    // Each call looks the component up again by its path.
    struct Case {
        const char* what;
        std::function<void(ColorType)> set;
        std::function<ColorType()> color;
        std::string renderer;
    };
    const std::vector<Case> cases = {
        {"container", [this](ColorType c) { Model().SetColor(c); },
         [this] { return Model().Color(); }, "Model"},
        {"paint", [this](ColorType c) { Get<ColorizeModel>("Paint").SetColor(c); },
         [this] { return Get<ColorizeModel>("Paint").Color(); }, "Paint"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::MeshRenderer& renderer = Renderer(c.renderer);
        // The first colour must differ from the one the model starts with, or the setter would
        // skip it and the plain material would stay.
        c.set(ColorType::BLUE);
        EXPECT_EQ(renderer.material(0), ColorMaterial(ColorType::BLUE));

        // The same colour again leaves the renderer alone.
        renderer.SetMaterial(0, Plain());
        // With the plain material slipped in behind the model's back, a needless rewrite would
        // show up as the blue one.
        c.set(ColorType::BLUE);
        EXPECT_EQ(renderer.material(0), Plain());

        // 5 is the first value past the five colours, 0 to 4. The setter must throw before it
        // changes anything: both the stored colour and the renderer are checked afterwards.
        EXPECT_THROW(c.set(static_cast<ColorType>(5)), std::out_of_range);
        EXPECT_EQ(c.color(), ColorType::BLUE);
        EXPECT_EQ(renderer.material(0), Plain());
    }
}

TEST_F(DyeModelTest, ANewFillEasesInOverAThirdOfASecondAndTinyChangesAreIgnored) {
    Model().SetFullness(1.0f);
    // With the linear curve, 0.15 s of a third of a second is about 0.45 of the way, well inside
    // the bounds. By 0.4 s in all the easing has ended, and the fill is exactly 1.
    Seconds(0.15f);
    EXPECT_GT(Fill(), 0.3f);
    EXPECT_LT(Fill(), 0.8f);
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(Fill(), 1.0f);

    // A step of 0.005 is too small to count, so Fullness stays at 1 rather than taking the new
    // target.
    Model().SetFullness(0.995f);
    Model().SetFullness(7.0f);  // clamped to 1: no change
    EXPECT_FLOAT_EQ(Model().Fullness(), 1.0f);
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(Fill(), 1.0f);

    // The same 0.995 that SetFullness ignored is applied here, with no frame run before the check.
    // Hard sets are clamped too: -3 becomes 0.
    Model().HardSetFullness(0.995f);
    EXPECT_FLOAT_EQ(Fill(), 0.995f) << "a hard set applies any change at once";
    Model().HardSetFullness(-3.0f);
    EXPECT_FLOAT_EQ(Model().Fullness(), 0.0f);
}

// No frame passes between the call and the check, so an eased change would still read 0 here.
TEST_F(DyeModelTest, AHiddenModelTakesItsFillAtOnce) {
    world.Find("Model")->SetActive(false);
    Model().SetFullness(0.5f);
    EXPECT_FLOAT_EQ(Fill(), 0.5f);
}

TEST_F(DyeModelTest, AHardSetStopsAnEasedChange) {
    Model().SetFullness(1.0f);
    // Three frames leave the easing under way. The half second after the hard set is longer than a
    // whole easing, so one left running would have carried the fill on to 1.
    Frames(3);
    Model().HardSetFullness(0.2f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(Fill(), 0.2f);
}

// Follows one item from creation to removal. It lies in a pile when it asks to be destroyed, so
// the pile must drop it as well as the factory.
TEST_F(DyeModelTest, TheFactoryMakesColouredItemsUnderItselfAndDestroysThemOnRequest) {
    ItemsStack& pile = Get<ItemsStack>("Pile");
    CollectableItem& item = MakeComponent(ColorType::GREEN, platform::Vec3(1, 2, 3));
    platform::GameObject& object = item.gameObject();
    EXPECT_EQ(object.parent(), &DyeFactory::Instance()->gameObject());
    EXPECT_EQ(object.transform().position(), platform::Vec3(1, 2, 3));
    EXPECT_EQ(object.GetComponent<platform::MeshRenderer>()->material(0),
              ColorMaterial(ColorType::GREEN));

    // The item's viewer follows later colour changes too.
    Dye& dye = *object.GetComponent<Dye>();
    dye.ChangeColor(ColorType::ORANGE);
    EXPECT_EQ(object.GetComponent<platform::MeshRenderer>()->material(0),
              ColorMaterial(ColorType::ORANGE));

    pile.AddItem(&item);
    dye.Destroy();
    // The factory's handler is gone as soon as Destroy returns, while the object itself is checked
    // for removal only after a frame.
    EXPECT_FALSE(dye.DestroyEvent.HasHandlers()) << "the factory lets go of the item";
    Frames(1);
    EXPECT_EQ(DyeFactory::Instance()->gameObject().childCount(), 0u);
    EXPECT_TRUE(pile.IsEmpty());
}

TEST_F(DyeModelTest, ANewerFactoryReplacesTheOlderOneTogetherWithItsItems) {
    ItemsStack& pile = Get<ItemsStack>("Pile");
    pile.AddItem(&MakeComponent(ColorType::RED));
    pile.AddItem(&MakeComponent(ColorType::BLUE));

    // Loads into the running world instead of restarting it, so the new factory meets the old one.
    // The items are children of the old factory and go with it; the pile is a separate object that
    // survives and has to end up empty.
    Load({{"objects", {machines_test::DyeFactoryObject("NewDyeFactory")}}});
    Frames(1);

    EXPECT_EQ(world.Find("DyeFactory"), nullptr);
    EXPECT_EQ(DyeFactory::Instance(), &Get<DyeFactory>("NewDyeFactory"));
    EXPECT_TRUE(pile.IsEmpty());
    // New components must come from the replacement, which shows in the parent they are given.
    EXPECT_EQ(MakeComponent(ColorType::RED).gameObject().parent()->name(), "NewDyeFactory");
}

}  // namespace
}  // namespace gf
