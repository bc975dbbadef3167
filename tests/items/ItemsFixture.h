// A tiny world for the item tests: items of each kind built in code, piles and slot stacks set up
// the way a level file would set them, and a counter of a stack's change notifications.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "items/Clothes.h"
#include "items/CollectableItem.h"
#include "items/Dye.h"
#include "items/FixedPositionsItemsStack.h"
#include "items/ItemsStack.h"
#include "platform/app/World.h"
#include "platform/scene/Curve.h"
#include "platform/scene/GameObject.h"
#include "support/Near.h"

namespace gf {

// Sets what a level file would set.
struct ItemsStackTestAccess {
    struct Config {
        int stackSize = 5;
        bool addFirst = true;
        float mixingSpeed = 30.0f;
        std::optional<platform::Curve> lerpSpeedByHeight = std::nullopt;
        int columns = 1;
        int rows = 1;
        platform::Vec2 cellSize{0.4f, 0.4f};
    };

    static void Configure(ItemsStack& s, const Config& c) {
        s._stackSize = c.stackSize;
        s._addFirst = c.addFirst;
        s._mixingSpeed = c.mixingSpeed;
        if (c.lerpSpeedByHeight)
            s._lerpSpeedByHeighCurve = *c.lerpSpeedByHeight;
        s._columns = c.columns;
        s._rows = c.rows;
        s._cellSize = c.cellSize;
    }
    static void ConfigureSlots(FixedPositionsItemsStack& s,
                               std::vector<platform::GameObject*> slots, float refreshTime) {
        s._positionsSet = std::move(slots);
        s._refreshPositionsTime = refreshTime;
    }
};

namespace test {

using StackConfig = ItemsStackTestAccess::Config;
using platform::Quat;
using platform::Vec3;

class ItemsTest : public WorldFixture {
  protected:
    // An item without a kind (as a money item looks to the stacks).
    CollectableItem& Plain(const std::string& name, float size = 1.0f) {
        auto& item = *world.CreateObject(name)->AddComponent<CollectableItem>();
        item.SetSize(size);
        return item;
    }
    CollectableItem& Component(const std::string& name, ColorType color, float size = 1.0f) {
        CollectableItem& item = Plain(name, size);
        item.gameObject().AddComponent<Dye>()->ChangeColor(color);
        return item;
    }
    // A device; without `colors` it has no colour list at all.
    CollectableItem& Device(const std::string& name, ClothesType type,
                            std::optional<std::vector<ColorType>> colors, float size = 1.0f) {
        CollectableItem& item = Plain(name, size);
        auto& clothes = *item.gameObject().AddComponent<Clothes>();
        clothes.ChangeType(type);
        if (colors)
            clothes.ChangeColors(std::make_shared<const std::vector<ColorType>>(*colors));
        return item;
    }

    ItemsStack& Pile(const StackConfig& config = {}, const std::string& name = "Pile") {
        world.BeginBuild();
        auto& stack = *world.CreateObject(name)->AddComponent<ItemsStack>();
        ItemsStackTestAccess::Configure(stack, config);
        world.EndBuild();
        return stack;
    }

    // A stack with a slot at each of `slotPositions` (slot k turned k × 90° about the vertical).
    FixedPositionsItemsStack& Slots(const std::vector<Vec3>& slotPositions,
                                    float refreshTime = 0.5f, const StackConfig& config = {}) {
        world.BeginBuild();
        platform::GameObject* shelf = world.CreateObject("Shelf");
        std::vector<platform::GameObject*> slots;
        for (std::size_t k = 0; k < slotPositions.size(); ++k) {
            platform::GameObject* slot = world.CreateObject("Slot" + std::to_string(k), shelf);
            slot->transform().SetPosition(slotPositions[k]);
            slot->transform().SetRotation(SlotRotation(k));
            slots.push_back(slot);
        }
        auto& stack = *shelf->AddComponent<FixedPositionsItemsStack>();
        ItemsStackTestAccess::Configure(stack, config);
        ItemsStackTestAccess::ConfigureSlots(stack, std::move(slots), refreshTime);
        world.EndBuild();
        return stack;
    }
    static Quat SlotRotation(std::size_t k) {
        return platform::QuatFromEulerDegrees(Vec3(0.0f, 90.0f * static_cast<float>(k), 0.0f));
    }

    // Counts the stack's change notifications.
    int& CountChanges(ItemsStack& stack) {
        int& count = _changeCounts.emplace_back(0);
        stack.ChangeItemsCountEvent.Subscribe([&count] { ++count; });
        return count;
    }

    // The names of the stack's items, head first.
    static std::vector<std::string> NamesOf(const ItemsStack& stack) {
        std::vector<std::string> names;
        for (const CollectableItem* item : stack.Items())
            names.push_back(item->gameObject().name());
        return names;
    }

  private:
    std::deque<int> _changeCounts;  // keeps each counter in place
};

}  // namespace test
}  // namespace gf
