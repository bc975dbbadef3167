// A level this build has checked whole is trusted at its next load from the same bytes: the load
// builds it as always but no longer builds each template on the side. A changed byte, a world that
// already holds objects or a folder that cannot keep proofs checks it again, and a fault only the
// template checks find still fails the load.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <unistd.h>

#include "platform/app/World.h"
#include "platform/level/LevelFixtureComponents.h"
#include "platform/level/LevelLoader.h"
#include "platform/level/LevelProofs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Template.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// One coin placed in the level; the template is also built once on the side when checked.
const std::string kGame = R"({"include": ["templates.json"], "objects": [
    {"name": "Level", "children": [{"name": "Coin1", "template": "Coin"}]}]})";
const std::string kTemplates =
    R"({"templates": {"Coin": {"components": [{"type": "LoaderGadget"}]}}})";

class LevelProofsTest : public ::testing::Test {
  protected:
    LevelProofsTest()
        : dir_(fs::path(::testing::TempDir()) / ("level_proofs_" + std::to_string(::getpid()))) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Write("game.json", kGame);
        Write("templates.json", kTemplates);
        proofs_.SetFolder((dir_ / "proofs").string());
    }
    ~LevelProofsTest() override { fs::remove_all(dir_); }

    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(dir_ / name) << text;
    }

    // Loads the level into a fresh world (or `world`) and says how many LoaderGadgets were made.
    int GadgetsMadeByLoad(World* world = nullptr) {
        World fresh;
        World& into = world ? *world : fresh;
        const int before = fixture::tally.made;
        const Status status = LevelLoader::LoadFile(into, (dir_ / "game.json").string(), &proofs_);
        EXPECT_TRUE(status.ok()) << status.message();
        EXPECT_NE(into.Find("Level/Coin1"), nullptr);
        return fixture::tally.made - before;
    }

    int ProofFiles() const {
        int n = 0;
        if (fs::is_directory(dir_ / "proofs")) {
            for (const auto& entry : fs::directory_iterator(dir_ / "proofs"))
                n += entry.is_regular_file();
        }
        return n;
    }

    fs::path dir_;
    LevelProofs proofs_;
};

TEST_F(LevelProofsTest, ASecondLoadOfTheSameFilesSkipsTheTemplateChecksUntilAByteChanges) {
    ASSERT_FALSE(LevelProofs::BuildIdentity().empty()) << "the test build has no build id";
    EXPECT_EQ(GadgetsMadeByLoad(), 2);  // the level's coin, and the template checked
    EXPECT_EQ(GadgetsMadeByLoad(), 1);
    EXPECT_EQ(GadgetsMadeByLoad(), 1);
    EXPECT_EQ(ProofFiles(), 1);

    // One more space in an included file: another load, checked again, then trusted in its turn,
    // and the proof of the old bytes is gone.
    Write("templates.json", kTemplates + " ");
    EXPECT_EQ(GadgetsMadeByLoad(), 2);
    EXPECT_EQ(GadgetsMadeByLoad(), 1);
    EXPECT_EQ(ProofFiles(), 1);

    // A template nothing in the level uses, which only its check finds broken.
    Write("templates.json", R"({"templates": {"Coin": {"components": [{"type": "LoaderGadget"}]},
        "Spark": {"components": [{"type": "LoaderRules"}]}}})");
    World world;
    const Status broken = LevelLoader::LoadFile(world, (dir_ / "game.json").string(), &proofs_);
    EXPECT_FALSE(broken.ok());
    EXPECT_THAT(broken.message(), HasSubstr("templates/Spark: LoaderRules._target: required"));
    EXPECT_EQ(world.rootCount(), 0u);
}

// Two templates, one the level builds; the other waits as text in a load from the same bytes.
const std::string kTwoTemplates = R"({"templates": {
    "Coin": {"components": [{"type": "LoaderGadget"}]}, // the level's
    "Spark": {"name": "Spark {\"x\"}", "components": [{"type": "LoaderGadget"}]}}})";

TEST_F(LevelProofsTest, ALoadFromFilesCheckedBeforeParsesATemplateWhenItIsFirstBuilt) {
    Write("templates.json", kTwoTemplates);
    EXPECT_EQ(GadgetsMadeByLoad(), 3);  // the coin and both templates checked
    World world;
    EXPECT_EQ(GadgetsMadeByLoad(&world), 1);
    ASSERT_NE(world.FindTemplate("Coin"), nullptr);
    ASSERT_NE(world.FindTemplate("Spark"), nullptr);
    EXPECT_TRUE(world.FindTemplate("Coin")->parsed());
    EXPECT_FALSE(world.FindTemplate("Spark")->parsed());

    const int before = fixture::tally.made;
    GameObject* spark =
        LevelLoader::Instantiate(world, *world.FindTemplate("Spark"), nullptr, std::nullopt);
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->name(), "Spark {\"x\"}");
    EXPECT_EQ(fixture::tally.made - before, 1);
    EXPECT_TRUE(world.FindTemplate("Spark")->parsed());
}

TEST_F(LevelProofsTest, ADamagedListOfTheCheckedFilesOnlyCostsTheTemplatesWaitingAsText) {
    Write("templates.json", kTwoTemplates);
    EXPECT_EQ(GadgetsMadeByLoad(), 3);
    fs::path proof;
    for (const auto& entry : fs::directory_iterator(dir_ / "proofs"))
        proof = entry.path();
    std::string list;
    std::getline(std::ifstream(proof), list, '\0');
    ASSERT_NE(list.find("templates.json"), std::string::npos);
    const struct {
        const char* what;
        std::string list;
    } damages[] = {
        {"cut in half", list.substr(0, list.size() / 2)},
        {"empty", ""},
        {"a path changed", std::string(list).replace(list.find("templates"), 1, "T")},
        {"a file named twice", list + list},
        {"bytes that are no text", std::string("\0\xff\n\n", 4)},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.what);
        std::ofstream(proof, std::ios::trunc) << damage.list;
        World world;
        // Still the load checked before, by its key; the templates are parsed as they are read.
        EXPECT_EQ(GadgetsMadeByLoad(&world), 1);
        ASSERT_NE(world.FindTemplate("Spark"), nullptr);
        EXPECT_TRUE(world.FindTemplate("Spark")->parsed());
    }
}

TEST_F(LevelProofsTest, AFileChangedSinceItsLoadWasCheckedIsParsedWholeAgain) {
    Write("templates.json", kTwoTemplates);
    EXPECT_EQ(GadgetsMadeByLoad(), 3);
    // A syntax error inside a template nothing builds: the parser still says where it is.
    std::string broken = kTwoTemplates;
    broken.insert(broken.find("\"components\": [{\"type\": \"LoaderGadget\"}]}}}"), "!");
    Write("templates.json", broken);
    World world;
    const Status status = LevelLoader::LoadFile(world, (dir_ / "game.json").string(), &proofs_);
    EXPECT_FALSE(status.ok());
    EXPECT_THAT(status.message(), HasSubstr("templates.json: parse error at line 3"));
    EXPECT_EQ(world.rootCount(), 0u);
}

TEST_F(LevelProofsTest, AWorldHoldingObjectsOrAFolderThatCannotKeepProofsIsCheckedEveryTime) {
    EXPECT_EQ(GadgetsMadeByLoad(), 2);
    // What the checks find may depend on what the world already holds: the proof is not used.
    World world;
    world.CreateObject("Earlier");
    EXPECT_EQ(GadgetsMadeByLoad(&world), 2);
    EXPECT_EQ(GadgetsMadeByLoad(), 1);

    // A file where the folder would be: the loads go on, unproven.
    fs::remove_all(dir_ / "proofs");
    Write("proofs", "not a folder");
    EXPECT_EQ(GadgetsMadeByLoad(), 2);
    EXPECT_EQ(GadgetsMadeByLoad(), 2);
}

}  // namespace
}  // namespace platform
