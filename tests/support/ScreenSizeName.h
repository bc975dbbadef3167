// Names the cases of a test run at several screen sizes by their size, "540x960", for
// INSTANTIATE_TEST_SUITE_P.
#pragma once

#include <string>

namespace gf::test {

struct ScreenSizeName {
    template <class Info>
    std::string operator()(const Info& info) const {
        return std::to_string(static_cast<int>(info.param.x)) + "x" +
               std::to_string(static_cast<int>(info.param.y));
    }
};

}  // namespace gf::test
