// A shop floor for the customer and cash-desk tests, loaded from a level document: a 40 × 40
// walkable floor, the shelf scene (GameVariables, device factory, "Printer" and "Shelf" with its
// take point at (10, 0, 3)), a money factory, cash desks ("Cash0", "Cash1", …) with three queue
// places each, a worker zone and a take-money zone, the dispatcher "Queue", the spawner
// "Spawner" with spawn points "Spawn0" (active, at (0, 0, 15)) and "Spawn1" (inactive), and a
// player that can be warped in and out of the zones.
#pragma once

#include <string>
#include <vector>

#include "items/Player.h"
#include "platform/nav/NavAgent.h"
#include "production/ShelfFixture.h"
#include "shop/CashMachine.h"
#include "shop/CashesQueue.h"
#include "shop/Money.h"
#include "shop/MoneyFactory.h"
#include "shop/ShopClient.h"
#include "shop/ShopClientSpawner.h"

namespace gf::test {

// Where things stand on the shop floor.
inline const Vec3 kSpawn0(0, 0, 15);
inline const Vec3 kAway(5, 0, -8);  // outside every zone

struct CashDesk {
    bool created = true;
    int places = 3;
    int cashiers = 0;  // saved number of hired cashiers
    bool pile =
        false;  // a "Pile" of note models on the counter: 4 a sale, 2 × 2 a layer, 12 at most
};

struct ShopScene {
    std::vector<CashDesk> desks{CashDesk{}};
    float minDelay = 1.0f;
    float maxDelay = 10.0f;
};

// Positions compared within `tolerance`.
inline ::testing::AssertionResult Close(const Vec3& actual, const Vec3& expected, float tolerance) {
    if (glm::distance(actual, expected) < tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within "
           << tolerance << " of (" << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

inline json V(const Vec3& v) {
    return {v.x, v.y, v.z};
}

// Desk i stands at x = -10 - 10 i: worker at z = -2, queue places from the desk back along +x,
// 1.5 m apart (so a customer facing the place ahead does not face the worker), the worker zone
// round the worker and the take-money zone 3 m to its left.
inline Vec3 DeskOrigin(int i) {
    return Vec3(-10.0f - 10.0f * static_cast<float>(i), 0, 0);
}
inline Vec3 WaitPointAt(int desk, int place) {
    return DeskOrigin(desk) + Vec3(1.5f * static_cast<float>(place), 0, 0);
}
// Where hand-made customers come in (and go back to), one place each, clear of the queues.
inline Vec3 Entrance(int i) {
    return Vec3(-2.0f * static_cast<float>(i), 0, 12);
}
inline Vec3 WorkerAt(int desk) {
    return DeskOrigin(desk) + Vec3(0, 0, -2);
}
inline Vec3 TakeZoneAt(int desk) {
    return DeskOrigin(desk) + Vec3(-3, 0, -2);
}

inline json TriggerBox(const std::string& name, const Vec3& at, json zone) {
    return {{"name", name},
            {"position", V(at)},
            {"components",
             {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {2, 2, 2}}}, zone}}};
}

// The take-money zone of desk `name`; one of a desk with a pile flies notes from the pile's top.
inline json TakeZone(const std::string& name, bool pile) {
    json zone = {{"type", "TakeMoneyArea"}, {"moneyStack", "/" + name + "/Money"}};
    if (pile)
        zone["_moneyPile"] = "/" + name + "/Pile";
    return zone;
}

inline json DeskObject(int i, const CashDesk& desk) {
    const std::string name = "Cash" + std::to_string(i);
    json waits = json::array();
    json waitPaths = json::array();
    for (int p = 0; p < desk.places; ++p) {
        waits.push_back({{"name", "Wait" + std::to_string(p)}, {"position", V(WaitPointAt(i, p))}});
        waitPaths.push_back("./Wait" + std::to_string(p));
    }
    json children = {{{"name", "Blank"}},
                     {{"name", "Body"}},
                     StackObject("Money", 1),
                     {{"name", "Worker"}, {"position", V(WorkerAt(i))}},
                     {{"name", "Cashiers"},
                      {"components",
                       {{{"type", "SaveableVariable"},
                         {"_valueName", name + "Cashiers"},
                         {"_maxValue", 1},
                         {"_defaultValue", desk.cashiers}}}}},
                     {{"name", "Assistant"},
                      {"active", false},
                      {"components",
                       {{{"type", "CashAssistant"},
                         {"_speedLevel", "./Speed"},
                         {"_byeTimeByLevelValues", {0.5, 0.25}}}}},
                      {"children",
                       {{{"name", "Speed"},
                         {"components",
                          {{{"type", "SaveableVariable"},
                            {"_valueName", name + "AssistantSpeed"},
                            {"_maxValue", 1}}}}}}}},
                     TriggerBox("WorkerZone", WorkerAt(i),
                                {{"type", "DetectCashWorkerArea"}, {"_cash", "/" + name}}),
                     TriggerBox("TakeZone", TakeZoneAt(i), TakeZone(name, desk.pile))};
    for (json& wait : waits)
        children.push_back(std::move(wait));
    if (desk.pile) {
        children.push_back({{"name", "Pile"},
                            {"position", V(DeskOrigin(i) + Vec3(0, 1, 0))},
                            {"components",
                             {{{"type", "CashDeskMoneyPile"},
                               {"_moneyStack", "/" + name + "/Money"},
                               {"_noteTemplate", "PileNote"},
                               {"_notesPerSale", 4},
                               {"_maxNotes", 12},
                               {"_columns", 2},
                               {"_rows", 2},
                               {"_cellSize", {0.3, 0.6}},
                               {"_layerHeight", 0.07},
                               {"_dropHeight", 0.4},
                               {"_dropTime", 0.2}}}}});
    }
    return {{"name", name},
            {"components",
             {{{"type", "CashMachine"},
               {"_blank", "./Blank"},
               {"_body", "./Body"},
               {"_defaultCreated", desk.created},
               {"_optionalPreviousMachine", "/Shelf"},
               {"moneyStack", "./Money"},
               {"_workerPosition", "./Worker"},
               {"_waitPoints", waitPaths},
               {"_cashiersCount", "./Cashiers"},
               {"_cashWorkerAssistantObj", "./Assistant"}}}},
            {"children", children}};
}

inline json CustomerTemplate() {
    return {{"name", "Customer"},
            {"components",
             {{{"type", "NavAgent"},
               {"speed", 3},
               {"radius", 0.3},
               {"stoppingDistance", 0.1},
               {"updateRotation", false}},
              {{"type", "AgentMover"}},
              {{"type", "ShopClient"},
               {"itemsStack", "./Hands"},
               {"_minSpeed", 3},
               {"_maxSpeed", 4},
               {"_minPriority", 40},
               {"_maxPriority", 50}}}},
            {"children", {StackObject("Hands", 1)}}};
}

inline json PlayerObject() {
    const auto level = [](const char* name) {
        return json{{"name", name},
                    {"components",
                     {{{"type", "SaveableVariable"}, {"_valueName", name}, {"_maxValue", 1}}}}};
    };
    return {{"name", "Player"},
            {"position", V(kAway)},
            {"components",
             {{{"type", "NavAgent"}, {"speed", 3}, {"updateRotation", false}},
              {{"type", "AgentMover"}},
              {{"type", "Body"}},
              {{"type", "BoxCollider"}, {"size", {0.6, 2, 0.6}}},
              {{"type", "Player"},
               {"_mover", "."},
               {"itemsStack", "./Back"},
               {"_speedLevel", "./SpeedLevel"},
               {"_speedByLevelValues", {3, 3}},
               {"_powerLevel", "./PowerLevel"},
               {"_powerByLevelValues", {5, 5}}}}},
            {"children", {StackObject("Back", 5), level("SpeedLevel"), level("PowerLevel")}}};
}

class ShopSceneTest : public ShelfSceneTest {
  protected:
    void SetUp() override {
        ShelfSceneTest::SetUp();
        ASSERT_EQ(MoneyFactory::Instance(), nullptr) << "an earlier test left its money factory";
    }

    void LoadShopScene(const ShopScene& scene = {}) {
        json desks = json::array();
        json deskPaths = json::array();
        for (std::size_t i = 0; i < scene.desks.size(); ++i) {
            desks.push_back(DeskObject(static_cast<int>(i), scene.desks[i]));
            deskPaths.push_back("/Cash" + std::to_string(i));
        }
        json objects = {
            MaterialsObject(),
            FactoryObject("Factory"),
            {{"name", "GameVariables"}, {"components", {{{"type", "GameVariables"}}}}},
            {{"name", "Ground"},
             {"components",
              {{{"type", "NavMeshSurface"}, {"floorLayers", 1}, {"obstacleLayers", 2}}}},
             {"children",
              {{{"name", "Floor"},
                {"position", {0, -0.1, 0}},
                {"components",
                 {{{"type", "BoxCollider"}, {"size", {50, 0.2, 40}}, {"layer", 0}}}}}}}},
            {{"name", "MoneyFactory"},
             {"components", {{{"type", "MoneyFactory"}, {"_moneyPrefab", "Note"}}}}},
            PrinterObject(ShelfScene{}),
            ShelfObject(ShelfScene{}),
            {{"name", "Queue"},
             {"components", {{{"type", "CashesQueue"}, {"_cashMachines", deskPaths}}}}},
            {{"name", "Spawn0"}, {"position", V(kSpawn0)}},
            {{"name", "Spawn1"}, {"position", {5, 0, 15}}, {"active", false}},
            {{"name", "Spawner"},
             {"components",
              {{{"type", "ShopClientSpawner"},
                {"_clientsPrefabs", {"Customer"}},
                {"_hangerMachines", {"/Shelf"}},
                {"_queue", "/Queue"},
                {"_spawnPoints", {"/Spawn0", "/Spawn1"}},
                {"_minDelay", scene.minDelay},
                {"_maxDelay", scene.maxDelay}}}}},
            PlayerObject()};
        for (json& desk : desks)
            objects.push_back(std::move(desk));
        Load({{"templates",
               {{"Device", DeviceTemplate()},
                {"Customer", CustomerTemplate()},
                {"Note",
                 {{"name", "Note"},
                  {"components",
                   {{{"type", "Money"}}, {{"type", "CollectableItem"}, {"_size", 0.05}}}},
                  {"children", {{{"name", "Paper"}}}}}},
                {"PileNote", {{"name", "PileNote"}, {"children", {{{"name", "Paper"}}}}}}}},
              {"objects", objects}});
        Frames(1);
    }

    CashMachine& Cash(int i = 0) const {
        return *world.Find("Cash" + std::to_string(i))->GetComponent<CashMachine>();
    }
    CashesQueue& Queue() const { return *world.Find("Queue")->GetComponent<CashesQueue>(); }
    ShopClientSpawner& Spawner() const {
        return *world.Find("Spawner")->GetComponent<ShopClientSpawner>();
    }
    Player& ThePlayer() const { return *world.Find("Player")->GetComponent<Player>(); }
    void WarpPlayer(const Vec3& at) {
        world.Find("Player")->GetComponent<platform::NavAgent>()->Warp(at);
    }
    GameVariables& Variables() const { return *GameVariables::Instance(); }

    // A customer made by hand at `at`, holding a device of `kind` (red, or red and `second`)
    // unless told otherwise; it has had its first frame.
    ShopClient& MakeCustomer(const Vec3& at, bool holdsDevice = true,
                             ClothesType kind = ClothesType::WATCH,
                             ColorType second = ColorType::NONE) {
        platform::GameObject* o =
            world.Instantiate(*world.FindTemplate("Customer"), at, platform::IdentityQuat());
        o->SetName("Customer" + std::to_string(++_customers));
        ShopClient& client = *o->GetComponent<ShopClient>();
        if (holdsDevice) {
            Clothes& device = MakeDevice(kind, {ColorType::RED, second}, at);
            client.itemsStack->AddItem(device.gameObject().GetComponent<CollectableItem>());
        }
        Frames(1);
        return client;
    }
    // Fills desk `i`'s money stack with notes worth 100.
    void FillMoney(int i, int count) {
        for (int n = 0; n < count; ++n) {
            Money* note =
                MoneyFactory::Instance()->Create(100, Vec3(0.0f), platform::IdentityQuat());
            Cash(i).moneyStack->AddItem(note->gameObject().GetComponent<CollectableItem>());
        }
    }
    // Steps frames until `done` holds, at most `seconds`; true if it came to hold.
    template <class Done>
    bool RunUntil(Done done, float seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) {
            if (done())
                return true;
            world.Step(kFrame);
        }
        return done();
    }

  private:
    int _customers = 0;
};

}  // namespace gf::test
