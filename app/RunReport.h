// The JSON report of a run (--report FILE), written at exit so a run can be checked from outside:
// game time, frames, the player's progress, the player's position and load, every machine with
// its state and stack counts, every hired assistant, and the longest time a device waited on a
// shelf while a customer after it stood at that shelf; the global time scale and every tutorial
// still in the scene with where it stands.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/base/Status.h"

namespace platform {
class World;
}

namespace gf {

class RunReport {
  public:
    static nlohmann::json Build(platform::World& world);
    static platform::Status Write(const nlohmann::json& report, const std::string& path);
};

}  // namespace gf
