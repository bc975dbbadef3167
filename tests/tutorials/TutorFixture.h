// Scenes for the tutorial tests: the shelf scene (a created device machine "Printer" and its shelf
// "Shelf") with an arrow service, the player's pile "PlayerStack", the desk's money pile "Money",
// two plain machines "Desk" (the tutorial starts once it is created) and "TutorDone" (created when
// it ends), five arrow points, and the tutorials themselves, in an order the test chooses.
#pragma once

#include <string>

#include "guidance/BorderArrow.h"
#include "guidance/BorderArrowService.h"
#include "production/ShelfFixture.h"
#include "tutorials/CreateAllTutor.h"

namespace gf::test {

inline json ArrowService() {
    return {{"name", "Arrows"},
            {"components",
             {{{"type", "BorderArrowService"},
               {"_arrowPrefab", "Arrow"},
               {"_tutorArrowPrefab", "Arrow"}}}}};
}

inline json ArrowTemplate() {
    return {{"name", "Arrow"},
            {"components", {{{"type", "BorderArrow"}, {"_arrowPivot", "./Pivot"}}}},
            {"children", {{{"name", "Pivot"}}}}};
}

inline json PlainMachine(const std::string& name, bool created = false) {
    return {{"name", name},
            {"components",
             {{{"type", "Machine"},
               {"_blank", "./Blank"},
               {"_body", "./Body"},
               {"_defaultCreated", created}}}},
            {"children", {{{"name", "Blank"}}, {{"name", "Body"}}}}};
}

inline json ArrowPoints() {
    json points = json::array();
    for (int i = 1; i <= 5; ++i)
        points.push_back({{"name", "P" + std::to_string(i)}, {"position", {i, 0, 0}}});
    return {{"name", "Points"}, {"children", points}};
}

inline json CreateAllTutorObject() {
    return {
        {"name", "LoopTutor"},
        {"components",
         {{{"type", "CreateAllTutor"},
           {"_previousMachine", "/Desk"},
           {"_tutorEndMacine", "/TutorDone"},
           {"_arrowPoints", {"/Points/P1", "/Points/P2", "/Points/P3", "/Points/P4", "/Points/P5"}},
           {"_playerItemStack", "/PlayerStack"},
           {"_printerInItemStack", "/Printer/Board0"},
           {"_printerOutItemStack", "/Printer/Output"},
           {"_hanger", "/Shelf"},
           {"_moneyItemStack", "/Money"}}}}};
}

class TutorSceneTest : public ShelfSceneTest {
  protected:
    // The whole scene; `first` goes before everything but the game's variables, so that it
    // starts up before the machines do.
    void LoadTutorScene(json first, json last = json::array()) {
        json objects = {{{"name", "GameVariables"}, {"components", {{{"type", "GameVariables"}}}}}};
        for (json& o : first)
            objects.push_back(std::move(o));
        for (json o : {MaterialsObject(), FactoryObject("Factory"), ArrowService(), ArrowPoints(),
                       PrinterObject({}), ShelfObject({}), StackObject("PlayerStack", 10),
                       StackObject("Money", 10), PlainMachine("Desk"), PlainMachine("TutorDone")})
            objects.push_back(std::move(o));
        for (json& o : last)
            objects.push_back(std::move(o));
        Load({{"templates",
               {{"Device", DeviceTemplate()},
                {"Preview", PreviewTemplate()},
                {"Arrow", ArrowTemplate()}}},
              {"objects", objects}});
        Frames(1);
    }

    Machine& MachineAt(const std::string& path) const { return Get<Machine>(path); }
    ItemsStack& StackAt(const std::string& path) const { return Get<ItemsStack>(path); }
    CreateAllTutor* LoopTutor() const {
        platform::GameObject* o = world.Find("LoopTutor");
        return o != nullptr ? o->GetComponent<CreateAllTutor>() : nullptr;
    }
    // Arrows alive under the service.
    int ArrowCount() const {
        int count = 0;
        const platform::GameObject& service = Obj("Arrows");
        for (std::size_t i = 0; i < service.childCount(); ++i)
            count += service.child(i).destroyed() ? 0 : 1;
        return count;
    }
    // Restarts the game on the kept store with the same scene.
    void Relaunch(json first, json last = json::array()) {
        RestartWorld();
        LoadTutorScene(std::move(first), std::move(last));
    }
};

}  // namespace gf::test
