// The chips over a room's take, give and waste zones ("↑ PARTS", "WASTE", a board's count…)
// as the interface draws them from where the player starts each room at 540 × 960, with every
// machine of the room built and every second colour open: each zone on screen shows its chip, and
// no two of them cover each other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameVariables.h"
#include "core/SaveableVariable.h"
#include "delivery/ExtractItemToOrderArea.h"
#include "platform/app/World.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSpaceFollower.h"
#include "platform/ui/UiSystem.h"
#include "production/DestroyItemsArea.h"
#include "production/ExtractClothesItemArea.h"
#include "production/ExtractDyeItemArea.h"
#include "production/GetItemArea.h"
#include "production/GetItemArea1.h"
#include "production/Machine.h"
#include "shop/TakeMoneyArea.h"
#include "ui/UiFixture.h"

namespace gf {
namespace {

using platform::GameObject;
using platform::ScreenRect;
using platform::Vec2;

struct Chip {
    std::string path;
    ScreenRect rect;
};

// Whether the object is a zone where a carrier takes or gives items.
bool IsItemZone(const GameObject& object) {
    const platform::Collider* collider = object.GetComponent<platform::Collider>();
    if (collider == nullptr || !collider->isTrigger)
        return false;
    return object.GetComponent<GetItemArea>() || object.GetComponent<GetItemArea1>() ||
           object.GetComponent<ExtractDyeItemArea>() ||
           object.GetComponent<ExtractClothesItemArea>() ||
           object.GetComponent<DestroyItemsArea>() || object.GetComponent<TakeMoneyArea>() ||
           object.GetComponent<ExtractItemToOrderArea>();
}

// The zone a label belongs to: the nearest object above it (or itself) with a trigger collider,
// if that one is an item zone.
bool OnItemZone(const GameObject& label) {
    for (const GameObject* at = &label; at != nullptr; at = at->parent()) {
        const platform::Collider* collider = at->GetComponent<platform::Collider>();
        if (collider != nullptr && collider->isTrigger)
            return IsItemZone(*at);
    }
    return false;
}

class ZoneChipsTest : public test::ShellTest, public ::testing::WithParamInterface<int> {
  protected:
    // Saves every machine under `object` as bought, with its second colour open.
    void BuyEverything(const GameObject& object) {
        if (const Machine* machine = object.GetComponent<Machine>()) {
            saved.SetInt(machine->SaveKeyPrefix() + "IsOpen", 1);
            saved.SetInt(machine->SaveKeyPrefix() + "IsCreated", 1);
            ++bought;
        }
        if (const auto* level = object.GetComponent<SaveableVariable>();
            level != nullptr && object.name() == "ColorsLevel") {
            std::vector<std::string> keys;
            level->CollectSaveKeys(keys);
            for (const std::string& key : keys)
                saved.SetInt(key, level->MaxValue());
        }
        for (std::size_t i = 0; i < object.childCount(); ++i)
            BuyEverything(object.child(i));
    }
    // Every chip under `object` that the interface draws now (shown, some of it on screen and
    // clear of the HUD), and the paths of those it leaves out although their zones' points are on
    // screen.
    void Chips(const GameObject& object, std::vector<Chip>& drawn,
               std::vector<std::string>& missing) const {
        if (!object.activeInHierarchy())
            return;
        const auto* follower = object.GetComponent<platform::UiSpaceFollower>();
        const auto* rect = object.GetComponent<platform::UiRect>();
        if (follower != nullptr && rect != nullptr && follower->Target() != nullptr &&
            OnItemZone(object)) {
            const ScreenRect r = rect->ScreenRect();
            const ScreenRect screen{0.0f, 0.0f, world.screenSize().x, world.screenSize().y};
            const platform::Vec3 target =
                world.mainCamera()->WorldToScreenPoint(follower->Target()->transform().position());
            if (r.x + r.width > 0.0f && r.x < screen.width && r.y + r.height > 0.0f &&
                r.y < screen.height && !world.ui().Shielded(r)) {
                drawn.push_back({object.Path(), r});
            } else if (target.z > 0.0f && screen.Contains(Vec2(target.x, target.y))) {
                missing.push_back(object.Path());
            }
        }
        for (std::size_t i = 0; i < object.childCount(); ++i)
            Chips(object.child(i), drawn, missing);
    }

    int bought = 0;
};

TEST_P(ZoneChipsTest, NoTwoZoneChipsOfTheRoomCoverEachOtherAtTheStartViewWithEverythingBuilt) {
    const int room = GetParam();
    const std::string roomPath = "Level/Rooms/Room" + std::to_string(room);
    MarkFirstGamePlayed();
    saved.SetInt(GameVariables::LevelNumberSaveKey, room);
    // A first launch names the room's machines; the next one finds them all bought.
    LoadGame();
    Frames();
    BuyEverything(Obj(roomPath));
    ASSERT_GT(bought, 0);
    RestartWorld();
    world.SetScreenSize(Vec2(540.0f, 960.0f));
    LoadGame();
    Seconds(1.0f);
    ASSERT_NE(world.mainCamera(), nullptr);

    std::vector<Chip> chips;
    std::vector<std::string> missing;
    Chips(Obj(roomPath), chips, missing);
    EXPECT_GE(chips.size(), 4u) << "the room's chips are found and on screen";
    for (const std::string& path : missing)
        ADD_FAILURE() << path << " is left out although its zone is on screen";
    for (std::size_t i = 0; i < chips.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            const ScreenRect& a = chips[i].rect;
            const ScreenRect& b = chips[j].rect;
            const bool overlap = a.x < b.x + b.width && b.x < a.x + a.width &&
                                 a.y < b.y + b.height && b.y < a.y + a.height;
            EXPECT_FALSE(overlap) << chips[j].path << " at " << b.x << "," << b.y << " and "
                                  << chips[i].path << " at " << a.x << "," << a.y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryRoom, ZoneChipsTest, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Room" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace gf
