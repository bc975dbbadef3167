// Whether one box hides the far plane from the whole view: a floor seen from above does, a floor
// seen up to its horizon, a box the near plane cuts, one past the far plane, a small one, a
// mirrored one do not.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/ViewCover.h"

namespace platform {
namespace {

struct Case {
    const char* what;
    Vec3 eye, target;
    Vec3 centre, size;
    float yawDegrees;
    bool hides;
};

TEST(ViewCoverTest, OnlyABoxEveryRayEntersBetweenTheClipPlanesHidesTheFarPlane) {
    const Vec3 above(0.0f, 12.0f, -8.0f), ahead(0.0f, 12.0f, 100.0f);
    const Vec3 floorAt(0.0f, -0.5f, 0.0f), floor(60.0f, 1.0f, 60.0f);
    const Case cases[] = {
        {"a floor seen from above", above, Vec3(0.0f), floorAt, floor, 0.0f, true},
        {"the same floor turned", above, Vec3(0.0f), floorAt, floor, 30.0f, true},
        {"a floor seen up to the horizon", above, ahead, floorAt, floor, 0.0f, false},
        {"a floor too small for the view", above, Vec3(0.0f), floorAt, Vec3(6.0f, 1.0f, 6.0f), 0.0f,
         false},
        {"a floor mirrored", above, Vec3(0.0f), floorAt, Vec3(-60.0f, 1.0f, 60.0f), 0.0f, false},
        {"a box round the eye", above, Vec3(0.0f), Vec3(0.0f), Vec3(100.0f), 0.0f, false},
        {"a wall just past the near plane", Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f),
         Vec3(0.0f, 0.0f, 5.5f), Vec3(10.0f), 0.0f, true},
        {"a wall the near plane cuts", Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f), Vec3(0.0f, 0.0f, 5.1f),
         Vec3(10.0f), 0.0f, false},
        {"a wall past the far plane", Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f), Vec3(0.0f, 0.0f, 1500.0f),
         Vec3(5000.0f, 5000.0f, 10.0f), 0.0f, false},
    };
    const Mat4 projection = glm::perspective(glm::radians(60.0f), 1080.0f / 1920.0f, 0.3f, 1000.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Mat4 view = glm::lookAt(c.eye, c.target, Vec3(0.0f, 1.0f, 0.0f));
        const Mat4 model = glm::scale(glm::rotate(glm::translate(Mat4(1.0f), c.centre),
                                                  glm::radians(c.yawDegrees), Vec3(0, 1, 0)),
                                      c.size);
        EXPECT_EQ(ViewCover::BoxHidesFarPlane(model, glm::inverse(projection * view)), c.hides);
    }
}

}  // namespace
}  // namespace platform
