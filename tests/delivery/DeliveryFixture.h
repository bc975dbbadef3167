// A small room for the delivery tests, loaded from a level document as the game loads them: the
// machine fixture's shared objects, a floor under a navigation surface with its room loader, the
// delivery machine "Room/Delivery" (bought already unless told otherwise) with its drone, parcels,
// board (order monitor and timer), ring effect, pile point, order zone and the two levels, its door
// "Room/Door" with a door opener "Room/DoorZone", device machines given by the test (at the top
// level), and a player
// that can be warped in and out of the zones.
#pragma once

#include <string>
#include <vector>

#include "delivery/DeliveryMachine.h"
#include "delivery/DeliveryTimerViewer.h"
#include "delivery/Door.h"
#include "delivery/DoorOpener.h"
#include "delivery/ExtractItemToOrderArea.h"
#include "delivery/OrderMonitor.h"
#include "items/Player.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Animator.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "shop/CollectableMoneySet.h"
#include "shop/MoneyFixture.h"

namespace gf {

// What the tests reach inside the machine.
struct DeliveryMachineTestAccess {
    static ClothesType RandomizeType(DeliveryMachine& machine) { return machine.RandomizeType(); }
};

}  // namespace gf

namespace gf::delivery_test {

using machines_test::kFrame;
using nlohmann::json;
using platform::Vec3;
using platform::Vec4;

inline const Vec3 kZone(0, 0, -4);       // the order zone
inline const Vec3 kDoorZone(-10, 0, 0);  // in front of the door
inline const Vec3 kAway(6, 0, 8);        // outside every zone
inline const Vec3 kRest(0, 3, 0);        // the drone's waypoints
inline const Vec3 kLoad(0, 1.5f, -1);
inline const Vec3 kFar(-20, 3, 0);
inline const Vec3 kMoneyPoint(3, 0, -2);
inline const Vec4 kBase(1, 1, 1, 1);
inline const Vec4 kCounting(1, 0.5f, 0, 1);

struct DeliveryScene {
    bool bought = true;
    std::vector<int> sizes = {5, 7, 10};  // order size by level 0 … 2
    std::vector<float> times = {30, 90};  // order time by level 0 … 1
    float pause = 0.3f;                   // the order zone's
    float flight = 0.25f;                 // the order zone's
    json machines = json::array();        // device machines at the top level, to be ordered
    json others = json::array();          // more objects under "Room/"
};

inline json V(const Vec3& v) {
    return {v.x, v.y, v.z};
}

inline json Trigger(const std::string& name, const Vec3& at, json zone,
                    json children = json::array()) {
    return {
        {"name", name},
        {"position", V(at)},
        {"components",
         {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {2, 2, 2}}}, std::move(zone)}},
        {"children", std::move(children)}};
}

// A pile of three notes worth nothing yet.
inline json PileTemplate() {
    json pile = money_test::ZoneObject("Pile",
                                       {{"type", "CollectableMoneySet"},
                                        {"_moneyObjects", money_test::HeapPaths(3)},
                                        {"_collectFxPrefab", "Fx"},
                                        {"_spawnFxPrefab", "Fx"},
                                        {"_glowFx", "./Glow"},
                                        {"_hightCurve", "linear"}},
                                       money_test::HeapChildren(3));
    return pile;
}

inline json DeliveryObject(const DeliveryScene& scene, const json& machinePaths) {
    json fields = {{"_defaultCreated", scene.bought},
                   {"_door", "../Door"},
                   {"_droneAnimator", "./Drone"},
                   {"_wayPoints", {"./Rest", "./Load", "./Far"}},
                   {"_moveCurve", "linear"},
                   {"_rotateCurve", "linear"},
                   {"_mainBox", "./Body/MainBox"},
                   {"_movingBox", "./Drone/MovingBox"},
                   {"_deliveryMonitor", "./Body/Board/Monitor"},
                   {"_timerViewer", "./Body/Board/Timer"},
                   {"_circleFx", "./Body/Ring"},
                   {"_moneySetPrefab", "Pile"},
                   {"_spawnMoneyPoint", "./MoneyPoint"},
                   {"_printMachines", machinePaths},
                   {"_orderSizeLevel", "./OrderSizeLevel"},
                   {"_orderSizeByLevelValues", scene.sizes},
                   {"_orderTimeLevel", "./OrderTimeLevel"},
                   {"_orderTimeByLevelValues", scene.times},
                   {"_roomLoader", "/RoomLoader"},
                   {"_opener", "./Opener"}};
    json children = {
        machines_test::Point("Rest", kRest),
        machines_test::Point("Load", kLoad),
        machines_test::Point("Far", kFar),
        {{"name", "Drone"},
         {"position", V(kRest)},
         {"components", {{{"type", "Animator"}}}},
         {"children", {{{"name", "MovingBox"}}}}},
        machines_test::Point("MoneyPoint", kMoneyPoint),
        machines_test::LevelObject("OrderSizeLevel", static_cast<int>(scene.sizes.size()) - 1),
        machines_test::LevelObject("OrderTimeLevel", static_cast<int>(scene.times.size()) - 1),
        {{"name", "Opener"}},
        Trigger("Zone", kZone,
                {{"type", "ExtractItemToOrderArea"},
                 {"_deliveryMachine", ".."},
                 {"_extractItemCollDown", scene.pause},
                 {"_moveItemDuration", scene.flight},
                 {"_collectingItemPoint", "../Collect"},
                 {"_hightCurve", {{0, 0}, {0.5, 1}, {1, 0}}}}),
        machines_test::Point("Collect", Vec3(0, 1, 0))};
    // The monitor's component stays on the board while the machine hides and shows its display.
    json board = {
        {"name", "Board"},
        {"components",
         {{{"type", "OrderMonitor"},
           {"_deliveryMachine", "../.."},
           {"_monitorTextField", "./Monitor/Counts"},
           {"_iconImageField", "./Monitor/Icon"},
           {"_iconSprites", {"watch", "gamepad", "headphones", "smartphone", "camera"}},
           {"_kindTextField", "./Monitor/Kind"}}}},
        {"children",
         {{{"name", "Monitor"},
           {"children",
            {{{"name", "Counts"}, {"components", {{{"type", "UiText"}}}}},
             {{"name", "Icon"}, {"components", {{{"type", "UiImage"}}}}},
             {{"name", "Kind"}, {"components", {{{"type", "UiText"}}}}}}}},
          {{"name", "Timer"},
           {"components",
            {{{"type", "UiText"}},
             {{"type", "DeliveryTimerViewer"},
              {"_machine", "../../.."},
              {"_monitorTextField", "."},
              {"_baseColor", {kBase.x, kBase.y, kBase.z, kBase.w}},
              {"_countingColor", {kCounting.x, kCounting.y, kCounting.z, kCounting.w}}}}}}}}};
    json body = {{{"name", "MainBox"}},
                 board,
                 {{"name", "Ring"}, {"components", {{{"type", "ParticleEffect"}}}}}};
    json object =
        machines_test::MachineObject("Delivery", "DeliveryMachine", fields, children, body);
    return object;
}

class DeliveryTest : public machines_test::MachineTest {
  protected:
    // A new game on the kept store: the shared objects, the room and the player standing away.
    void StartDelivery(const DeliveryScene& scene = {}) {
        RestartWorld();
        json paths = json::array();
        json room = {{"name", "Floor"},
                     {"position", {0, -0.1, 0}},
                     {"components", {{{"type", "BoxCollider"}, {"size", {30, 0.2, 30}}}}}};
        json roomChildren = json::array({room});
        for (const json& machine : scene.machines)
            paths.push_back("/" + machine["name"].get<std::string>());
        for (const json& other : scene.others)
            roomChildren.push_back(other);
        roomChildren.push_back(DeliveryObject(scene, paths));
        roomChildren.push_back(
            {{"name", "Door"},
             {"position", {-12, 0, 0}},
             {"components", {{{"type", "Animator"}}, {{"type", "Door"}, {"_leaf", "./Leaf"}}}},
             {"children", {{{"name", "Leaf"}}}}});
        roomChildren.push_back(
            Trigger("DoorZone", kDoorZone, {{"type", "DoorOpener"}, {"_door", "../Door"}}));
        json all = {{{"name", "GameVariables"}, {"components", {{{"type", "GameVariables"}}}}},
                    machines_test::MaterialsObject(),
                    machines_test::DyeFactoryObject(),
                    machines_test::ClothesFactoryObject(),
                    {{"name", "Rooms"},
                     {"components", {{{"type", "NavMeshSurface"}, {"buildOnAwake", false}}}},
                     {"children",
                      {{{"name", "Room"},
                        {"components", {{{"type", "Room"}}}},
                        {"children", roomChildren}}}}},
                    {{"name", "RoomLoader"},
                     {"components",
                      {{{"type", "LevelRoomLoader"},
                        {"_navMeshSurface", "/Rooms"},
                        {"_rooms", {"/Rooms/Room"}}}}}},
                    money_test::PlayerObject(kAway)};
        for (const json& machine : scene.machines)
            all.push_back(machine);
        Load({{"templates",
               {{"Dye", machines_test::DyeTemplate()},
                {"Device", machines_test::DeviceTemplate()},
                {"Pile", PileTemplate()},
                {"Fx", money_test::FxTemplate()}}},
              {"objects", all}});
    }

    DeliveryMachine& Machine() const { return Get<DeliveryMachine>("Rooms/Room/Delivery"); }
    Door& TheDoor() const { return Get<Door>("Rooms/Room/Door"); }
    SaveableVariable& SizeLevel() const {
        return Get<SaveableVariable>("Rooms/Room/Delivery/OrderSizeLevel");
    }
    SaveableVariable& TimeLevel() const {
        return Get<SaveableVariable>("Rooms/Room/Delivery/OrderTimeLevel");
    }
    const platform::UiText& Counts() const {
        return Get<platform::UiText>("Rooms/Room/Delivery/Body/Board/Monitor/Counts");
    }
    const platform::UiText& TimerText() const {
        return Get<platform::UiText>("Rooms/Room/Delivery/Body/Board/Timer");
    }
    Player& ThePlayer() const { return Get<Player>("Player"); }
    // Puts a walker there: on the floor's mesh through its agent, else by its transform.
    void Warp(const std::string& path, Vec3 at) {
        platform::GameObject& walker = *world.Find(path);
        auto* agent = walker.GetComponent<platform::NavAgent>();
        if (agent == nullptr || !agent->Warp(at))
            walker.transform().SetPosition(at);
    }
    void WalkTo(Vec3 at) { Warp("Player", at); }
    double Now() const { return world.time().time(); }

    // The money piles lying in the room.
    std::vector<const CollectableMoneySet*> Piles() const {
        std::vector<const CollectableMoneySet*> piles;
        const platform::GameObject& room = *world.Find("Rooms/Room");
        for (std::size_t i = 0; i < room.childCount(); ++i) {
            const platform::GameObject& child = room.child(i);
            if (const auto* pile = child.GetComponent<CollectableMoneySet>();
                pile && !child.destroyed())
                piles.push_back(pile);
        }
        return piles;
    }

    // A device of `type` on the player's back.
    void Carry(ClothesType type) {
        Clothes* clothes = ClothesFactory::Instance()->Create(
            type,
            std::make_shared<const std::vector<ColorType>>(
                std::vector<ColorType>{ColorType::RED, ColorType::NONE}),
            world.Find("Player")->transform().position(), platform::IdentityQuat());
        ThePlayer().itemsStack->AddItem(clothes->gameObject().GetComponent<CollectableItem>());
    }
    int CarriedOf(ClothesType type) const {
        int n = 0;
        for (const CollectableItem* item : ThePlayer().itemsStack->Items())
            n += item->gameObject().GetComponent<Clothes>()->Type() == type ? 1 : 0;
        return n;
    }

    // Steps frames until `done` holds (at most `seconds`); true when it did.
    template <class F>
    bool StepUntil(F done, float seconds) {
        const int cap = static_cast<int>(seconds / kFrame) + 1;
        for (int i = 0; i < cap; ++i) {
            if (done())
                return true;
            world.Step(kFrame);
        }
        return done();
    }
    // Steps past the start countdown to the first open order.
    void OpenFirstOrder() {
        ASSERT_TRUE(StepUntil([this] { return Machine().IsWork(); }, 3.5f));
    }
};

}  // namespace gf::delivery_test
