// Chooses the automatic player's next errand from what the room holds now (RoomSurvey): devices
// and components on the player's back go where they are taken, money on the floor is picked up,
// machines for sale are bought as soon as they are affordable, the desk is emptied and served,
// upgrades are bought from what is left over, devices and components are fetched where they
// wait and are needed, and the bank is filled once nothing else is for sale. Places the player
// could not reach are left alone for a while. Reads the game's components; changes nothing.
#pragma once

#include <array>

#include "autoplay/CarryPlanner.h"
#include "autoplay/Errand.h"
#include "platform/scene/ObjectId.h"

namespace platform {
class GameObject;
class World;
}  // namespace platform

namespace gf {

class OpenPopupZone;
class RoomSurvey;
class VariableUpgradePanel;

class ErrandPlanner {
  public:
    // What upgrades and staff may take in a room, all together, as a share of its bank's target;
    // each one only from what is left after the next machine's price is put aside.
    static constexpr float kUpgradeShareOfBank = 0.4f;
    // Game seconds an unreachable place, or an upgrade zone with nothing worth buying, is left
    // alone.
    static constexpr double kAvoidSeconds = 20.0;

    // The next errand, or one of kind None when there is nothing to do this moment. Starts the
    // count of upgrade spending again in a new room.
    Errand Plan(platform::World& world, const RoomSurvey& survey);
    // The errand has done what it was for (before it settled).
    bool Finished(platform::World& world, const RoomSurvey& survey, const Errand& errand) const;
    // Leaves `place` alone until game time `until`.
    void Avoid(platform::ObjectId place, double until);
    // The row of the popup `zone` opens that is worth buying now: the cheapest affordable one
    // within the budget, or nullptr.
    VariableUpgradePanel* RowToBuy(platform::World& world, const RoomSurvey& survey,
                                   const OpenPopupZone& zone) const;

    // A machine for sale is affordable now (an errand of another kind should end for it).
    bool PurchaseWaiting(platform::World& world, const RoomSurvey& survey) const {
        Errand errand;
        return PlanPurchase(world, survey, errand);
    }

    // A row of `price` is being bought in the room shown.
    void NoteUpgrade(int price) { upgradesSpent_ += price; }

    // `place` is being left alone at game time `now`.
    bool Avoided(platform::ObjectId place, double now) const;

  private:
    // The coins an upgrade may take now (see kUpgradeShareOfBank).
    int UpgradeBudget(platform::World& world, const RoomSurvey& survey) const;

    bool PlanPurchase(platform::World& world, const RoomSurvey& survey, Errand& out) const;
    bool PlanDesk(platform::World& world, const RoomSurvey& survey, bool idle, Errand& out) const;
    bool PlanUpgrade(platform::World& world, const RoomSurvey& survey, Errand& out) const;
    bool PlanBank(platform::World& world, const RoomSurvey& survey, Errand& out) const;

    CarryPlanner carry_;
    // Spent on upgrades and staff in `upgradesRoom_`.
    platform::ObjectId upgradesRoom_;
    int upgradesSpent_ = 0;
    std::array<platform::ObjectId, 16> avoided_{};
    std::array<double, 16> avoidedUntil_{};
    std::size_t nextAvoid_ = 0;
};

}  // namespace gf
