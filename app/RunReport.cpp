#include "RunReport.h"

#include <fstream>

#include "core/GameVariables.h"
#include "items/ItemsStack.h"
#include "items/Player.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace gf {

// --- The player: where it stands and how much it carries ---
namespace {

// The player of the room being played, else any player in the scene.
const Player* FindPlayer(const platform::World& world) {
    for (bool includeInactive : {false, true}) {
        for (std::size_t i = 0; i < world.rootCount(); ++i) {
            if (const Player* player =
                    world.root(i).GetComponentInChildren<Player>(includeInactive))
                return player;
        }
    }
    return nullptr;
}

void AddPlayer(const platform::World& world, nlohmann::json& report) {
    const Player* player = FindPlayer(world);
    if (player == nullptr)
        return;
    const platform::Vec3 p = player->transform().position();
    report["player"] = {{"position", nlohmann::json::array({p.x, p.y, p.z})},
                        {"items", player->itemsStack ? player->itemsStack->Count() : 0}};
}

}  // namespace
// --- end of the player ---

nlohmann::json RunReport::Build(platform::World& world) {
    nlohmann::json report;
    report["game_seconds"] = world.time().time();
    report["frames"] = world.time().frameCount();
    if (const GameVariables* vars = GameVariables::Instance()) {
        report["level"] = vars->LevelNumber();
        report["coins"] = vars->CoinsCount();
        report["extra_coins"] = vars->ExtraCoinsCount();
    }
    AddPlayer(world, report);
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
