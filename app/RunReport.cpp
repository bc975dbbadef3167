#include "RunReport.h"

#include <fstream>

#include "core/GameVariables.h"
#include "platform/World.h"

namespace gf {

nlohmann::json RunReport::Build(platform::World& world) {
    nlohmann::json report;
    report["game_seconds"] = world.time().time();
    report["frames"] = world.time().frameCount();
    if (const GameVariables* vars = GameVariables::Instance()) {
        report["level"] = vars->LevelNumber();
        report["coins"] = vars->CoinsCount();
        report["extra_coins"] = vars->ExtraCoinsCount();
    }
    return report;
}

platform::Status RunReport::Write(const nlohmann::json& report, const std::string& path) {
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        if (!out) return platform::Status::Error(path + ": cannot write the report");
        out << report.dump(2) << '\n';
        if (!out.good()) return platform::Status::Error(path + ": cannot write the report");
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        return platform::Status::Error(path + ": cannot write the report");
    }
    return platform::Status::Ok();
}

}  // namespace gf
