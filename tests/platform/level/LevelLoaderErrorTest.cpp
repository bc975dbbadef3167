/*
 * Checks that a level file with a mistake is refused with a message naming the place of the
 * mistake, and that the world is then as it was before the load. A table pairs file texts, many
 * put together by small string builders, with the part of the message each must yield; one test
 * writes each text to disk and loads it into a fresh world that already holds a good level. The
 * other tests load JSON from memory and cover the neighbouring rules: needs met across files,
 * usable range bounds, and template names that cannot be taken twice. The fixture's global tally
 * tells which hooks ran, so the table test resets it for each row.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/app/World.h"
#include "platform/level/LevelFixtureComponents.h"
#include "platform/level/LevelLoader.h"
#include "platform/scene/GameObject.h"

namespace platform {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// One row of the table. The message is matched as a substring, so it may stop before the end of
// the real one, and a row that begins at "A:" leaves the file name to the separate check of the
// message's start.
struct ErrorCase {
    std::string level;    // the file's text; empty: there is no file
    std::string message;  // from the file name on
};

// A top-level object "A" with one LoaderGadget configured by `fields`.
std::string OnGadget(const std::string& fields) {
    // `fields` is raw JSON text pasted in after a comma, so it needs at least one pair and no
    // trailing comma. Nothing parses it here, which lets a literal such as 1e999 reach the loader
    // as written.
    return R"({"objects": [{"name": "A", "components": [{"type": "LoaderGadget", )" + fields +
           "}]}]}";
}

// An entry "M" built from an empty template "Coin", with more keys.
std::string FromCoin(const std::string& keys) {
    // `keys` is pasted in after a comma like the fields of OnGadget. "Coin" has no components and
    // no children, so an override aimed at either finds nothing to change.
    return R"({"templates": {"Coin": {}}, "objects": [{"name": "M", "template": "Coin", )" + keys +
           "}]}";
}

// `depth` objects, each the only child of the one before.
std::string NestedChildren(int depth) {
    // Depth 2 gives {"objects": [{"name": "N", "children": [{"name": "N", "children": []}]}]}.
    // Each object adds two levels of JSON, its own braces and its list of children.
    std::string level = R"({"objects": [)";
    for (int i = 0; i < depth; ++i)
        level += R"({"name": "N", "children": [)";
    // One "]}" closes the child list and the object of each level; the last one, added on return,
    // closes the "objects" list and the document.
    for (int i = 0; i < depth; ++i)
        level += "]}";
    return level + "]}";
}

// Templates T0 .. T<count-1>, each built from the next one.
std::string TemplateChain(int count) {
    // A count of 2 gives "T0": {"template": "T1"},"T1": {}. The text itself stays only a few
    // levels deep however long the chain is, so it passes the limit of 100 on JSON nesting, and
    // the row expects the limit of 64 on nested objects instead.
    std::string level = R"({"templates": {)";
    for (int i = 0; i < count; ++i) {
        level += (i ? "," : "") + std::string("\"T") + std::to_string(i) + "\": {";
        // The last template names no other. Without this test it would point at a template that
        // does not exist, and the file would be wrong for a second reason.
        if (i + 1 < count)
            level += "\"template\": \"T" + std::to_string(i + 1) + "\"";
        level += "}";
    }
    return level + R"(}, "objects": [{"name": "M", "template": "T0"}]})";
}

// A template whose component holds a value nested `depth` lists deep.
std::string NestedValue(int depth) {
    // Depth 2 gives "_steps": [[]]. No object uses the template, so the nesting has to be refused
    // from the document alone.
    return R"({"templates": {"Coin": {"components": [{"type": "LoaderGadget", "_steps": )" +
           std::string(depth, '[') + std::string(depth, ']') + "}]}}}";
}

// An object "A" with a usable LoaderRules (its target on "Box", its spawn "Coin") but for
// `fields`, which replace or add to the good ones.
std::string OnRules(const std::string& fields) {
    // Fields left out here, such as _stackSize and _crates, keep their class defaults, which
    // satisfy the declared rules. A row therefore has only the mistake that `fields` brings in.
    nlohmann::json rules = {{"type", "LoaderRules"},
                            {"_target", "Box"},
                            {"_spawn", "Coin"},
                            {"_colors", {"RED"}},
                            {"_stops", {"Box"}}};
    // update() overwrites a key that is already there and keeps a null as a value, so "_target":
    // null reaches the loader as an explicit null. The text is parsed here and parse() throws on
    // malformed input, so `fields` must be valid JSON, unlike the text given to OnGadget.
    rules.update(nlohmann::json::parse("{" + fields + "}"));
    // nlohmann::json turns a braced list into an object when each entry is a pair that starts with
    // a string, and into an array otherwise. The extra braces round each component are what make
    // "components" an array of objects; with one pair fewer the crate's list would become a single
    // object.
    const nlohmann::json level = {{"templates", {{"Coin", nlohmann::json::object()}}},
                                  {"objects",
                                   {{{"name", "Box"}, {"components", {{{"type", "LoaderCrate"}}}}},
                                    {{"name", "A"}, {"components", {rules}}}}}};
    return level.dump();
}

// Places are written as object paths, such as A/B. An entry whose name is absent or unusable is
// given by its index instead, as in A/children[0], and an object inside a template stands under
// templates/<template name>. An entry with no name of its own takes the template's name, so two
// entries built from "Vault" both save under "VaultSum" and clash.
const std::vector<ErrorCase>& Cases() {
    // The numbers are picked by the type that cannot hold them. 3000000000 is past the 32-bit
    // maximum of 2147483647; 18446744073709551615 is 2^64 - 1, which would turn into -1 if it were
    // made signed before the check. 1e20 fits a float, so _cooldown reports its declared range,
    // while -1e39 is past the float limit of about 3.4e38 and gives "number out of range" even
    // where a range is declared. 1e999 does not fit a double either, so the parser refuses the
    // whole document and no field is named.
    static const std::vector<ErrorCase> cases = {
        // Components and their fields.
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         R"(level.json: A: components[0].type: unknown component type "Nope")"},
        {R"({"objects": [{"name": "A", "components": [{"_count": 1}]}]})",
         "level.json: A: components[0].type: required"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [
            {"type": "LoaderGadget", "_cuont": 1}]}]}]})",
         "level.json: A/B: LoaderGadget._cuont: unknown field (fields: _count, "},
        {OnGadget(R"("enabled": "yes")"),
         "level.json: A: LoaderGadget.enabled: expected true or false"},
        {OnGadget(R"("_count": "7")"), "level.json: A: LoaderGadget._count: expected an integer"},
        {OnGadget(R"("_count": 1.5)"), "level.json: A: LoaderGadget._count: expected an integer"},
        {OnGadget(R"("_count": 3000000000)"),
         "level.json: A: LoaderGadget._count: integer out of range"},
        {OnGadget(R"("_count": -3000000000)"),
         "level.json: A: LoaderGadget._count: integer out of range"},
        {OnGadget(R"("_count": 18446744073709551615)"),
         "level.json: A: LoaderGadget._count: integer out of range"},
        {OnGadget(R"("_speed": "fast")"), "level.json: A: LoaderGadget._speed: expected a number"},
        {OnGadget(R"("_loud": 1)"), "level.json: A: LoaderGadget._loud: expected true or false"},
        {OnGadget(R"("_label": 5)"), "level.json: A: LoaderGadget._label: expected a string"},
        {OnGadget(R"("_offset": [1, 2])"),
         "level.json: A: LoaderGadget._offset: expected an array of 3 numbers"},
        {OnGadget(R"("_steps": [1, "two"])"),
         "level.json: A: LoaderGadget._steps[1]: expected an integer"},
        {OnGadget(R"("_tiers": [{}, {"price": "x"}])"),
         "level.json: A: LoaderGadget._tiers[1].price: expected a number"},
        {OnGadget(R"("_tier": {"lvl": 1})"),
         "level.json: A: LoaderGadget._tier.lvl: unknown field"},
        {OnGadget(R"("_dye": "PURPLE")"),
         "level.json: A: LoaderGadget._dye: expected one of NONE, RED, BLUE"},
        {OnGadget(R"("_dye": 3)"),
         "level.json: A: LoaderGadget._dye: expected one of NONE, RED, BLUE"},
        {OnGadget(R"("_spawn": "Nope")"),
         R"(level.json: A: LoaderGadget._spawn: no template named "Nope")"},
        // References.
        {OnGadget(R"("_anchor": 3)"),
         "level.json: A: LoaderGadget._anchor: expected an object path"},
        {OnGadget(R"("_anchor": "./Missing")"),
         R"(level.json: A: LoaderGadget._anchor: no object at "./Missing")"},
        {OnGadget(R"("_anchor": "../Above")"),
         R"(level.json: A: LoaderGadget._anchor: no object at "../Above")"},
        {OnGadget(R"("_stops": [".", "~/Nope"])"),
         R"(level.json: A: LoaderGadget._stops[1]: no object at "~/Nope")"},
        {OnGadget(R"("_crate": ".")"),
         R"(level.json: A: LoaderGadget._crate: ".": the object has no component of the needed type)"},
        {OnGadget(R"("_holder": "/A")"),
         R"(level.json: A: LoaderGadget._holder: "/A": the object has no component of the needed type)"},
        // Object keys.
        {R"({"objects": [{"name": "A", "colour": "red"}]})",
         R"(level.json: A: "colour": unknown key)"},
        {R"({"objects": [{"name": "A", "children": [{"active": true}]}]})",
         R"(level.json: A/children[0]: "name": required)"},
        {R"({"objects": [{"name": ""}]})", R"(level.json: objects[0]: "name": must not be empty)"},
        {R"({"objects": [{"name": "A/B"}]})",
         R"(level.json: objects[0]: "name": "A/B" is not a usable)"},
        {R"({"objects": [{"name": "A", "active": "no"}]})",
         R"(level.json: A: "active": expected true or false)"},
        {R"({"objects": [{"name": "A", "position": [1, 2, "3"]}]})",
         R"(level.json: A: "position": expected an array of 3 numbers)"},
        {R"({"objects": [{"name": "A", "rotation": [90, 0]}]})",
         R"(level.json: A: "rotation": expected Euler degrees [x, y, z] or a quaternion)"},
        {R"({"objects": [{"name": "A", "scale": "big"}]})",
         R"(level.json: A: "scale": expected a number or an array of 3 numbers)"},
        {R"({"objects": [{"name": "A", "children": {}}]})",
         R"(level.json: A: "children": expected an array)"},
        {R"({"objects": [{"name": "A", "overrides": {}}]})",
         R"(level.json: A: "overrides": only an object built from a template takes overrides)"},
        // Templates.
        {R"({"objects": [{"name": "M", "template": "Nope"}]})",
         R"(level.json: M: "template": no template named "Nope")"},
        {FromCoin(R"("overrides": {"LoaderCrate": {}})"),
         R"(level.json: M: "overrides".LoaderCrate: the object has no LoaderCrate component)"},
        {FromCoin(R"("overrides": {"Nope/LoaderGadget": {}})"),
         R"(level.json: M: "overrides".Nope/LoaderGadget: the template has no object "Nope")"},
        {FromCoin(R"("overrides": {"../LoaderGadget": {}})"),
         R"(level.json: M: "overrides".../LoaderGadget: the template has no object "..")"},
        {R"({"templates": {"Coin": {"components": [{"type": "LoaderGadget"}]}},
            "objects": [{"name": "M", "template": "Coin",
                         "overrides": {"LoaderGadget": {"_count": "x"}}}]})",
         "level.json: M: LoaderGadget._count: expected an integer"},
        {R"({"templates": {"Coin": {"children": [{"name": "Spark", "components": [
            {"type": "LoaderGadget", "_anchor": "./Nope"}]}]}},
            "objects": [{"name": "Keep2", "components": [{"type": "LoaderGadget"}]}]})",
         R"(level.json: templates/Coin/Spark: LoaderGadget._anchor: no object at "./Nope")"},
        {R"({"templates": {"Loop": {"children": [{"name": "Inner", "template": "Loop"}]}}})",
         R"(level.json: templates/Loop/Inner: "template": template "Loop" contains itself)"},
        // Save keys made from object names.
        {R"({"objects": [
            {"name": "A", "children": [{"name": "Safe",
                                        "components": [{"type": "LoaderSafe"}]}]},
            {"name": "B", "children": [{"name": "Safe",
                                        "components": [{"type": "LoaderSafe"}]}]}]})",
         R"(level.json: B/Safe: LoaderSafe: save key "SafeSum" is also used by A/Safe )"
         R"((LoaderSafe))"},
        {R"({"objects": [{"name": "A",
                          "components": [{"type": "LoaderSafe"}, {"type": "LoaderSafe"}]}]})",
         R"(level.json: A: LoaderSafe: save key "ASum" is also used by A (LoaderSafe))"},
        {R"({"templates": {"Vault": {"components": [{"type": "LoaderSafe"}]}},
            "objects": [{"template": "Vault"},
                        {"name": "Room", "children": [{"template": "Vault"}]}]})",
         R"(level.json: Room/Vault: LoaderSafe: save key "VaultSum" is also used by Vault )"
         R"((LoaderSafe))"},
        // The document.
        {"[]", "level.json: expected an object"},
        {R"({"object": []})", R"(level.json: "object": unknown key)"},
        {R"({"templates": {"Coin": 1}})", "level.json: templates/Coin: expected an object"},
        {R"({"objects": [)", "level.json: parse error at line 1"},
        {"", "level.json: cannot open"},
        // Fields that declare what a usable value is.
        {OnRules(R"("_stackSize": -1)"), "A: LoaderRules._stackSize: out of range (1 to 100)"},
        {OnRules(R"("_stackSize": 101)"), "A: LoaderRules._stackSize: out of range (1 to 100)"},
        {OnRules(R"("_cooldown": 1e20)"), "A: LoaderRules._cooldown: out of range (0 to 60)"},
        {OnRules(R"("_size": [1, -1e39, 1])"), "A: LoaderRules._size: number out of range"},
        {OnRules(R"("_size": [1, -2, 1])"), "A: LoaderRules._size: out of range (0 to 1000)"},
        {OnRules(R"("_steps": [1, 11])"), "A: LoaderRules._steps: out of range (0 to 10)"},
        {OnGadget(R"("_offset": [1e300, 0, 0])"), "A: LoaderGadget._offset: number out of range"},
        {OnGadget(R"("_speed": -1e39)"), "A: LoaderGadget._speed: number out of range"},
        {OnRules(R"("_target": null)"), "A: LoaderRules._target: required"},
        {R"({"objects": [{"name": "A", "components": [{"type": "LoaderRules"}]}]})",
         "A: LoaderRules._target: required"},
        {OnRules(R"("_spawn": null)"), "A: LoaderRules._spawn: required"},
        {OnRules(R"("_colors": [])"), "A: LoaderRules._colors: needs at least one entry"},
        {OnRules(R"("_crates": ["Box", null])"), "A: LoaderRules._crates[1]: required"},
        {OnRules(R"("_stops": [])"), "A: LoaderRules._stops: needs at least one entry"},
        {OnRules(R"("_stops": ["Box", "Box", null])"), "A: LoaderRules._stops[2]: required"},
        // A component that needs a run-wide object the level does not hold (awake and live).
        {R"({"objects": [{"name": "A", "components": [{"type": "LoaderTill"}]}]})",
         "level.json: A: LoaderTill: needs a run-wide LoaderVault, and no active object"},
        {R"({"objects": [{"name": "V", "active": false, "components": [{"type": "LoaderVault"}]},
                         {"name": "A", "components": [{"type": "LoaderTill"}]}]})",
         "level.json: A: LoaderTill: needs a run-wide LoaderVault"},
        {R"({"templates": {"V": {"components": [{"type": "LoaderVault"}]}},
             "objects": [{"name": "A", "components": [{"type": "LoaderTill"}]}]})",
         "level.json: A: LoaderTill: needs a run-wide LoaderVault"},
        {R"({"templates": {"T": {"components": [{"type": "LoaderTill"}]}}})",
         "level.json: templates/T: LoaderTill: needs a run-wide LoaderVault"},
        {R"({"templates": {"Coin": {"components": [{"type": "LoaderRules"}]}}})",
         "templates/Coin: LoaderRules._target: required"},
        {R"({"objects": [{"name": "A", "position": [3e9, 0, 0]}]})",
         R"(level.json: A: "position": out of range)"},
        // Numbers and nesting past what the game can hold.
        {OnGadget(R"("_speed": 1e999)"), "level.json: number overflow parsing '1e999'"},
        {NestedChildren(30000), "level.json: nested deeper than 100 levels"},
        {NestedValue(20000), "level.json: nested deeper than 100 levels"},
        {TemplateChain(10000), "objects nest deeper than 64 levels"},
    };
    // The table is built on the first call and lives until the program ends, so the loop below can
    // ask for it on every turn and hold a reference to a row.
    return cases;
}

// Every case loads after a level that stays: afterwards the world holds that level alone, and no
// hook ran for anything of the failed file.
TEST(LevelLoaderErrorTest, ABadFileFailsWithFileObjectAndFieldAndLeavesNothingBehind) {
    // The process id keeps test processes that run at the same time out of each other's files.
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                                      ("level_loader_errors_" + std::to_string(::getpid()));
    // A failed ASSERT leaves the test before the removal at its end, and process ids come round
    // again, so an old directory may be here. The row without a text needs a place where no
    // level.json exists.
    std::filesystem::remove_all(dir);
    for (std::size_t i = 0; i < Cases().size(); ++i) {
        const ErrorCase& c = Cases()[i];
        // Adds the row's index and text to each failure reported in this turn of the loop; the
        // checks are the same for all rows and would not tell them apart.
        SCOPED_TRACE("case " + std::to_string(i) + ": " + c.level);
        const std::filesystem::path caseDir = dir / std::to_string(i);
        std::filesystem::create_directories(caseDir);
        const std::string path = (caseDir / "level.json").string();
        // For an empty text the directory is there but the file is not, which gives the "cannot
        // open" row. The stream is a temporary, so it is closed and its text written out at the
        // end of the statement, before the load reads the file.
        if (!c.level.empty())
            std::ofstream(path) << c.level;

        // The tally is global, and the world of the previous row has ended by now. Resetting here
        // drops that row's counts together with those of any hooks run while its world was torn
        // down.
        fixture::tally = {};
        World world;
        // The gadget on "Keep" is the one component that should wake, which is where the single
        // awake expected below comes from.
        const Status kept = LevelLoader::LoadJson(
            world, nlohmann::json::parse(R"({"objects": [{"name": "Keep", "components": [
                {"type": "LoaderGadget"}]}]})"),
            "keep.json");
        ASSERT_TRUE(kept.ok()) << kept.message();

        const Status status = LevelLoader::LoadFile(world, path);
        ASSERT_FALSE(status.ok());
        // The message must start with the whole path as it was passed in. That path ends in
        // level.json, so a row starting with "level.json: " matches across the end of the path and
        // the text after it.
        EXPECT_THAT(status.message(), StartsWith(path + ": "));
        EXPECT_THAT(status.message(), HasSubstr(c.message));

        // An ASSERT, because root(0) on the next line needs a root to be there.
        ASSERT_EQ(world.rootCount(), 1u);
        EXPECT_EQ(world.root(0).name(), "Keep");
        // The totals also catch leftovers that are not roots, such as an object left hanging below
        // "Keep" or an extra component on it.
        EXPECT_EQ(world.objectCount(), 1u);
        EXPECT_EQ(world.componentCount(), 1u);
        // These are names of templates defined by rows of the table. Where a row does not define
        // one of them, the lookup is null in any case, so the same check serves every row.
        for (const char* name : {"Coin", "Loop", "Vault"})
            EXPECT_EQ(world.FindTemplate(name), nullptr);
        // Only the hooks are held to a number. `made` is not checked, because a gadget may be
        // constructed and thrown away again without the rule being broken.
        EXPECT_EQ(fixture::tally.awakes, 1);
        // Read while the world is still alive, so the end of "Keep" itself cannot add to the
        // count.
        EXPECT_EQ(fixture::tally.destroys, 0);
    }
    std::filesystem::remove_all(dir);
}

// A run-wide object meets the need of every component after it: from the same file, wherever it
// stands in it, or from a file loaded before.
TEST(LevelLoaderErrorTest, ARunWideObjectOfTheFileOrOfOneLoadedBeforeMeetsTheNeed) {
    World world;
    // The till on "A" stands before the vault, and the vault is a child and not a root. The need
    // can therefore only be judged once the whole file has been read; a check made on reaching "A"
    // would refuse this level. The till inside template "T" has the same need, though nothing is
    // built from it.
    Status status = LevelLoader::LoadJson(world, nlohmann::json::parse(R"({
        "templates": {"T": {"components": [{"type": "LoaderTill"}]}},
        "objects": [{"name": "A", "components": [{"type": "LoaderTill"}]},
                    {"name": "Game", "children": [
                        {"name": "V", "components": [{"type": "LoaderVault"}]}]}]})"),
                                          "first.json");
    ASSERT_TRUE(status.ok()) << status.message();
    // This file has no vault of its own. It loads because "V" from the first file is still in the
    // same world.
    status = LevelLoader::LoadJson(world, nlohmann::json::parse(R"({
        "objects": [{"name": "B", "components": [{"type": "LoaderTill"}]}]})"),
                                   "second.json");
    EXPECT_TRUE(status.ok()) << status.message();
}

// The good values of the rule table load: the bounds themselves are usable.
TEST(LevelLoaderErrorTest, FieldsAtTheEdgesOfTheirDeclaredRangesLoad) {
    World world;
    // The counterpart of the out-of-range rows: a _stackSize of 100 loads where 101 is refused.
    // Ranges apply to each number of a vector and each entry of a list, so _size and _steps can
    // try both of their bounds at once.
    const Status status = LevelLoader::LoadJson(
        world,
        nlohmann::json::parse(OnRules(
            R"("_stackSize": 100, "_cooldown": 0, "_size": [0, 1000, 0], "_steps": [0, 10])")),
        "level.json");
    EXPECT_TRUE(status.ok()) << status.message();
}

// A factory of the first file keeps using its template: a second file may not take the name.
TEST(LevelLoaderErrorTest, ATemplateNameAlreadyLoadedIsRefusedNamingTheTemplateAndBothFiles) {
    World world;
    const Status first = LevelLoader::LoadJson(world, nlohmann::json::parse(R"({
        "templates": {"Coin": {"name": "Coin", "components": [{"type": "LoaderGadget",
                                                             "_label": "first coin"}]}},
        "objects": [{"name": "Factory", "components": [{"type": "LoaderGadget",
                                                        "_spawn": "Coin"}]}]})"),
                                               "first.json");
    ASSERT_TRUE(first.ok()) << first.message();
    // Kept so that the checks after the second load can tell the same template from one rebuilt
    // under the same name.
    const Template* coin = world.FindTemplate("Coin");

    // "Gem" and "Other" would load on their own. They are here to show that one taken name refuses
    // the whole file and not just the template that bears it.
    const Status second = LevelLoader::LoadJson(world, nlohmann::json::parse(R"({
        "templates": {"Coin": {"name": "Coin"}, "Gem": {"name": "Gem"}},
        "objects": [{"name": "Other"}]})"),
                                                "second.json");
    ASSERT_FALSE(second.ok());
    // Compared whole, since both file names matter. The first one has to be remembered past the
    // end of its own load for the message to name it.
    EXPECT_EQ(second.message(),
              R"(second.json: templates/Coin: template "Coin" is already loaded from first.json)");
    EXPECT_EQ(world.Find("Other"), nullptr);
    EXPECT_EQ(world.FindTemplate("Gem"), nullptr) << "nothing of the refused file is kept";

    // The first file's factory still makes coins from its own template.
    const auto* factory = world.Find("Factory")->GetComponent<fixture::LoaderGadget>();
    // An ASSERT, because the pointer is dereferenced below to build a coin.
    ASSERT_EQ(factory->_spawn, coin);
    EXPECT_EQ(world.FindTemplate("Coin"), coin);
    // The label stands only in the first file. The "Coin" of the second file has no components, so
    // an instance of that one would have no gadget to read.
    GameObject* made = world.Instantiate(*factory->_spawn, Vec3(0.0f), IdentityQuat());
    EXPECT_EQ(made->GetComponent<fixture::LoaderGadget>()->_label, "first coin");
}

}  // namespace
}  // namespace platform
