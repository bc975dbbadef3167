/*
 * Takes a snapshot of the world as JSON and writes it to a path. Build reads the clock and the
 * game variables, then lets each section add its own top-level key. The sections for machines,
 * shelf waits, assistants and tutorials walk the scene from its roots, parent before children, and
 * skip a destroyed object with all that hangs below it. The world is only read, and Build and
 * Write are separate so that the caller can add to the report in between.
 */
#include "RunReport.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "assistants/Assistant.h"

#include "core/GameVariables.h"
#include "core/SaveableVariable.h"
#include "delivery/DeliveryMachine.h"
#include "items/ItemsStack.h"
#include "items/Player.h"
#include "platform/app/World.h"
#include "platform/scene/GameObject.h"
#include "production/DyeMachine.h"
#include "production/DyeResource.h"
#include "production/HangerMachine.h"
#include "production/Machine.h"
#include "production/PrintMachine.h"
#include "shop/CashMachine.h"
#include "shop/ShopClientSpawner.h"
#include "tutorials/ITutor.h"

namespace gf {

// --- The player: where it stands and how much it carries ---
namespace {

// The player of the room being played, else any player in the scene.
const Player* FindPlayer(const platform::World& world) {
    // Two passes over all the roots, active objects first. With one pass that took both, a player
    // in a hidden room at root 0 would win over the one being played at root 2.
    for (bool includeInactive : {false, true}) {
        for (std::size_t i = 0; i < world.rootCount(); ++i) {
            if (const Player* player =
                    world.root(i).GetComponentInChildren<Player>(includeInactive))
                return player;
        }
    }
    return nullptr;
}

// Without a player the "player" key is left out, so a reader must allow for its absence. A player
// with no stack counts as carrying 0 items.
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

// --- The machines: every machine of the scene with its state and what its stacks hold ---
namespace {

// IsCreated is asked first, so a created machine says "created" whatever IsOpen returns.
const char* StateOf(const Machine& machine) {
    if (machine.IsCreated())
        return "created";
    return machine.IsOpen() ? "open" : "closed";
}

// Uses the value as an index, so the name table must follow the enum's numbering from 0. A value
// past the table's end gives its number as text: 7 with five names gives "7".
template <class E>
std::string NameOf(E value) {
    const auto& names = platform::EnumNames<E>::names;
    const auto index = static_cast<std::size_t>(value);
    return index < names.size() ? names[index] : std::to_string(index);
}

// A null list gives an empty array, not null, so the reader finds an array either way.
nlohmann::json ColorsOf(const ColorList& colors) {
    nlohmann::json list = nlohmann::json::array();
    if (colors != nullptr) {
        for (const ColorType color : *colors)
            list.push_back(NameOf(color));
    }
    return list;
}

// A stack that is not there counts as empty.
int CountOf(const ItemsStack* stack) {
    return stack != nullptr ? stack->Count() : 0;
}

// The counts by role (output, input boards, shelf) and what the machine makes or sells.
void AddMachineDetails(const Machine& machine, nlohmann::json& entry) {
    // The first cast that succeeds decides, so a class derived from another one in this chain
    // would have to be tested before it. A machine of no listed kind still gets its "stacks"
    // object, left empty.
    nlohmann::json stacks = nlohmann::json::object();
    if (const auto* dye = dynamic_cast<const DyeMachine*>(&machine)) {
        stacks["output"] = CountOf(dye->createdItemsStack);
        entry["product"] = {{"color", NameOf(dye->Color())}};
    } else if (const auto* print = dynamic_cast<const PrintMachine*>(&machine)) {
        stacks["output"] = print->CreatedItemsStack().Count();
        nlohmann::json boards = nlohmann::json::array();
        // One number per board, in the order the machine lists them.
        for (const DyeResource* board : print->DyeResourcesBoards())
            boards.push_back(board->ResourceCount());
        stacks["boards"] = boards;
        entry["product"] = {{"type", NameOf(print->ClothesType())},
                            {"colors", ColorsOf(print->Colors())}};
    } else if (const auto* delivery = dynamic_cast<const DeliveryMachine*>(&machine)) {
        // A delivery machine adds orders and leaves "stacks" empty. The "open" here comes from
        // IsWork, as "working" does, and not from IsOpen, which feeds "state".
        entry["orders"] = {{"kind", NameOf(delivery->ClothesType())},
                           {"size", delivery->OrderSize()},
                           {"delivered", delivery->CurrentCount()},
                           {"seconds_left", delivery->NextDeliveryTime()},
                           {"open", delivery->IsWork()},
                           {"completed", delivery->CompletedOrders()},
                           {"timed_out", delivery->TimedOutOrders()},
                           {"paid", delivery->PaidCoins()}};
    } else if (const auto* shelf = dynamic_cast<const HangerMachine*>(&machine)) {
        stacks["shelf"] = shelf->ClothesCount();
        entry["product"] = {{"type", NameOf(shelf->ClothesType())},
                            {"colors", ColorsOf(shelf->Colors())}};
    } else if (const auto* desk = dynamic_cast<const CashMachine*>(&machine)) {
        stacks["money"] = CountOf(desk->moneyStack);
    }
    entry["stacks"] = stacks;

    // The saved levels by name: {"speed": 0, "storage": 1, ...}.
    std::vector<Machine::NamedLevel> named;
    // The machine names its own levels, so a new kind of level appears in the report without a
    // change here. Names with a null level are left out, and if a name came twice the later value
    // would stand.
    machine.CollectLevels(named);
    nlohmann::json levels = nlohmann::json::object();
    for (const Machine::NamedLevel& level : named) {
        if (level.level != nullptr)
            levels[level.name] = level.level->StoredValue();
    }
    entry["levels"] = levels;
}

// Adds to `machines` as it goes, so one array collects the whole scene. An object carrying two
// machines gives two entries with the same path.
void AddMachinesUnder(const platform::GameObject& object, nlohmann::json& machines) {
    if (object.destroyed())
        return;
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        // The cast matches every class derived from Machine; AddMachineDetails then finds out
        // which one it is.
        const auto* machine = dynamic_cast<const Machine*>(&object.component(i));
        if (machine == nullptr)
            continue;
        nlohmann::json entry = {{"path", object.Path()},
                                {"type", machine->typeName()},
                                {"state", StateOf(*machine)},
                                {"working", machine->IsWork()}};
        AddMachineDetails(*machine, entry);
        machines.push_back(std::move(entry));
    }
    for (std::size_t i = 0; i < object.childCount(); ++i)
        AddMachinesUnder(object.child(i), machines);
}

// The machines of every room built, shown or not: one walk over the scene at the end of the run.
void AddMachines(const platform::World& world, nlohmann::json& report) {
    // Made an array from the start: a default json value is null, and a scene without machines
    // would report null instead of [].
    nlohmann::json machines = nlohmann::json::array();
    for (std::size_t i = 0; i < world.rootCount(); ++i)
        AddMachinesUnder(world.root(i), machines);
    report["machines"] = std::move(machines);
}

}  // namespace
// --- end of the machines ---

// --- The shop: how long devices waited on their shelves for the customers coming for them ---
namespace {

// The largest wait in this object's subtree: with 4.0 of its own and children at 2.5 and 7.0 it
// returns 7.0. An object without a spawner contributes 0.0.
double LongestShelfWaitUnder(const platform::GameObject& object) {
    if (object.destroyed())
        return 0.0;
    double longest = 0.0;
    if (const auto* spawner = object.GetComponent<ShopClientSpawner>())
        longest = spawner->LongestShelfWait();
    for (std::size_t i = 0; i < object.childCount(); ++i)
        longest = std::max(longest, LongestShelfWaitUnder(object.child(i)));
    return longest;
}

// Over every room's customers, shown or not.
void AddShelfWait(const platform::World& world, nlohmann::json& report) {
    // Starts at 0, so a report of 0 can mean either no wait or no spawner in the scene.
    double longest = 0.0;
    for (std::size_t i = 0; i < world.rootCount(); ++i)
        longest = std::max(longest, LongestShelfWaitUnder(world.root(i)));
    report["longest_shelf_wait_seconds"] = longest;
}

}  // namespace
// --- end of the shop ---
// --- The assistants: every hired worker with its kind, load and place ---
namespace {

// The same walk as AddMachinesUnder. The position is that of the object carrying the assistant,
// and one without a stack is listed with 0 items.
void AddAssistantsUnder(const platform::GameObject& object, nlohmann::json& assistants) {
    if (object.destroyed())
        return;
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        const auto* assistant = dynamic_cast<const Assistant*>(&object.component(i));
        if (assistant == nullptr)
            continue;
        const platform::Vec3 p = object.transform().position();
        assistants.push_back({{"path", object.Path()},
                              {"kind", assistant->Kind()},
                              {"items", CountOf(assistant->itemsStack)},
                              {"position", nlohmann::json::array({p.x, p.y, p.z})}});
    }
    for (std::size_t i = 0; i < object.childCount(); ++i)
        AddAssistantsUnder(object.child(i), assistants);
}

void AddAssistants(const platform::World& world, nlohmann::json& report) {
    nlohmann::json assistants = nlohmann::json::array();
    for (std::size_t i = 0; i < world.rootCount(); ++i)
        AddAssistantsUnder(world.root(i), assistants);
    report["assistants"] = std::move(assistants);
}

}  // namespace
// --- end of the assistants ---

// --- The tutorials: each one still in the scene with where it stands ---
namespace {

// Tutorials are found by the ITutor interface, so a new one shows up here once it implements that.
// A destroyed tutorial is no longer listed.
void AddTutorialsUnder(const platform::GameObject& object, nlohmann::json& tutorials) {
    if (object.destroyed())
        return;
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        if (const auto* tutor = dynamic_cast<const ITutor*>(&object.component(i)))
            tutorials.push_back({{"path", object.Path()}, {"state", tutor->State()}});
    }
    for (std::size_t i = 0; i < object.childCount(); ++i)
        AddTutorialsUnder(object.child(i), tutorials);
}

void AddTutorials(const platform::World& world, nlohmann::json& report) {
    nlohmann::json tutorials = nlohmann::json::array();
    for (std::size_t i = 0; i < world.rootCount(); ++i)
        AddTutorialsUnder(world.root(i), tutorials);
    report["tutorials"] = std::move(tutorials);
}

}  // namespace
// --- end of the tutorials ---

nlohmann::json RunReport::Build(platform::World& world) {
    nlohmann::json report;
    // Game time as the world counts it in time(), not the unscaledTime() that paces a headless
    // run.
    report["game_seconds"] = world.time().time();
    report["frames"] = world.time().frameCount();
    report["time_scale"] = world.time().timeScale();
    // With no instance the level and both coin counts are left out, not reported as 0.
    if (const GameVariables* vars = GameVariables::Instance()) {
        report["level"] = vars->LevelNumber();
        report["coins"] = vars->CoinsCount();
        report["extra_coins"] = vars->ExtraCoinsCount();
    }
    // The order of these calls does not show in the file: nlohmann::json keeps the keys of an
    // object sorted.
    AddPlayer(world, report);
    AddMachines(world, report);
    AddShelfWait(world, report);
    AddAssistants(world, report);
    AddTutorials(world, report);
    return report;
}

platform::Status RunReport::Write(const nlohmann::json& report, const std::string& path) {
    // Made before any file is opened: dump throws on text that is not valid UTF-8, and an earlier
    // report is then still whole.
    const std::string text = report.dump(2) + "\n";
    // A device, a pipe or a link is written through, never replaced by a file of its own; a
    // regular file (or none yet) is replaced whole, so a reader never sees half a report.
    struct stat info {};
    // lstat looks at a link itself, not at its target. With stat, a link to a regular file would
    // pass for a regular file and the rename below would replace the link. Any failure of lstat is
    // taken as no file yet.
    const bool exists = ::lstat(path.c_str(), &info) == 0;
    if (exists && !S_ISREG(info.st_mode)) {
        // The way taken for a path such as /dev/stdout. A directory ends up here too and fails to
        // open.
        std::ofstream out(path, std::ios::out);
        if (!out)
            return platform::Status::Error(path + ": cannot write the report");
        out << text;
        // Pushes the buffered text out now, so that a failed write shows in good(); the destructor
        // would close the stream without telling anyone.
        out.flush();
        if (!out.good())
            return platform::Status::Error(path + ": cannot write the report");
        return platform::Status::Ok();
    }
    // In the same folder as the target, because rename cannot move a file from one file system to
    // another. For report.json it is report.json.tmp.
    const std::string temp = path + ".tmp";
    {
        // The inner block closes the stream before the rename, so the file is complete when it
        // takes its final name.
        std::ofstream out(temp, std::ios::trunc);
        if (!out)
            return platform::Status::Error(path + ": cannot write the report");
        out << text;
        out.flush();
        // On a full disk, for example, the partial temporary file goes and the earlier report
        // stays as it was.
        if (!out.good()) {
            std::remove(temp.c_str());
            return platform::Status::Error(path + ": cannot write the report");
        }
    }
    // On POSIX, rename puts the new file in place of an existing one in a single step, so the old
    // report need not be removed first.
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return platform::Status::Error(path + ": cannot write the report");
    }
    return platform::Status::Ok();
}

}  // namespace gf
