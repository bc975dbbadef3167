// Models from the content's models folder: one JSON file per model, named after it; a bad file
// is reported by name, and a level without a models folder simply has none.
#include "platform/render/ModelLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/ProcessRunner.h"

namespace platform {
namespace {

TEST(ModelLibraryTest, EachFileOfTheFolderIsAModelNamedAfterIt) {
    gf::test::TempDir dir;
    std::ofstream(dir.path() / "phone.json")
        << R"({"parts": [{"mesh": "Box", "scale": [0.6, 1, 0.1]},
                         {"mesh": "Sphere", "position": [0, 0.6, 0], "slot": 1}]})";
    std::ofstream(dir.path() / "crate.json") << R"({"parts": [{"mesh": "Box"}]})";
    std::ofstream(dir.path() / "notes.txt") << "not a model";
    ModelLibrary models;
    ASSERT_TRUE(models.LoadFolder(dir.str()).ok());
    EXPECT_EQ(models.size(), 2u);
    const Model* phone = models.Find("phone");
    ASSERT_NE(phone, nullptr);
    ASSERT_EQ(phone->parts.size(), 2u);
    EXPECT_EQ(phone->parts[1].mesh, MeshKind::Sphere);
    EXPECT_EQ(phone->parts[1].slot, 1);
    EXPECT_FLOAT_EQ(phone->parts[1].local[3][1], 0.6f);
    EXPECT_FLOAT_EQ(phone->parts[0].local[0][0], 0.6f);
    EXPECT_EQ(models.Find("notes"), nullptr);
}

TEST(ModelLibraryTest, ABadModelFileIsNamedAndAMissingFolderHoldsNoModels) {
    gf::test::TempDir dir;
    std::ofstream(dir.path() / "broken.json") << R"({"parts": [{"mesh": "Teapot"}]})";
    ModelLibrary models;
    const Status s = models.LoadFolder(dir.str());
    ASSERT_FALSE(s.ok());
    EXPECT_NE(s.message().find("broken.json"), std::string::npos) << s.message();
    EXPECT_NE(s.message().find("Teapot"), std::string::npos) << s.message();

    ModelLibrary none;
    EXPECT_TRUE(none.LoadFolder((dir.path() / "absent").string()).ok());
    EXPECT_EQ(none.size(), 0u);
}

}  // namespace
}  // namespace platform
