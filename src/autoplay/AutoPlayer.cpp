/*
 * Drives the room's player through one errand at a time as a small state machine. Each Update
 * either finishes a pending pointer press or refreshes the survey and runs the current phase:
 * Begin plans an errand and starts the walk, Walk waits for the arrival, Stand presses, buys and
 * watches for changes, and End returns to idle. The phases share the current errand and a few time
 * stamps, whose meaning depends on the phase. Stand notices progress by comparing a number folded
 * from coins, carried items and the desk's state.
 */
#include "autoplay/AutoPlayer.h"

#include <cstdio>
#include <optional>
#include <string>

#include "autoplay/PlaceChoice.h"

#include "core/EventManager.h"
#include "core/GameVariables.h"
#include "items/ItemsStack.h"
#include "items/Player.h"
#include "platform/app/JoystickPathDriver.h"
#include "platform/app/World.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiSystem.h"
#include "progression/OpenPopupZone.h"
#include "progression/VariableUpgradePanel.h"
#include "shop/CashMachine.h"
#include "ui/Popup.h"

namespace gf {
namespace {

// A walk longer than this is given up.
constexpr double kLongestWalk = 30.0;
// A place where nothing happened at all is left alone for this long.
constexpr double kAvoidIdlePlace = 5.0;
// With nothing to do, the next look is this far off.
constexpr double kIdleLook = 0.25;
// A walk given up this close to its place is stood out anyway (a customer in the way).
constexpr float kCloseEnough = 1.5f;

// Null for a missing or inactive player as well as for one without the component, so callers need
// a single check before they walk.
platform::JoystickPathDriver* DriverOf(Player* player) {
    return player != nullptr && player->gameObject().activeInHierarchy()
               ? player->gameObject().GetComponent<platform::JoystickPathDriver>()
               : nullptr;
}

// Errands that should change something at once: standing there for nothing means the place
// does not take what the player brings.
bool AvoidWhenIdle(ErrandKind kind) {
    // The kinds left to the default, such as ServeDesk and LoadOutput, can involve waiting with
    // nothing to see, so an idle stand there is not held against the place.
    switch (kind) {
        case ErrandKind::PayMachine:
        case ErrandKind::TapStation:
        case ErrandKind::PayBank:
        case ErrandKind::TakeMoney:
        case ErrandKind::DropAtBoard:
        case ErrandKind::DropAtShelf:
        case ErrandKind::DropAtOrder:
        case ErrandKind::DropAtBin:
            return true;
        default:
            return false;
    }
}

}  // namespace

void AutoPlayer::Update(platform::World& world) {
    // The release takes a whole step of its own: pressed before frame 1, released before frame 2,
    // and the next decision falls before frame 3, when the game has had a frame to react.
    if (releasePending_) {
        // The press went down before the last frame; it comes up before this one.
        world.input().PointerUp(pressPoint_);
        releasePending_ = false;
        return;
    }
    survey_.Refresh(world);
    CountLevels();
    switch (phase_) {
        case Phase::Idle:
            Begin(world);
            break;
        case Phase::Walking:
            Walk(world);
            break;
        case Phase::Standing:
            Stand(world);
            break;
    }
}

AutoPlayer::AutoPlayer() {
    EventManager::AddListener(this, &AutoPlayer::OnFactoryComplete);
}

AutoPlayer::~AutoPlayer() {
    // The listener is registered with this object's address, so it has to go before the object
    // does.
    EventManager::RemoveListener(this, &AutoPlayer::OnFactoryComplete);
}

void AutoPlayer::OnFactoryComplete(FactoryCompleteEvent&) {
    // The flag lets the completion add one level once, however often the event arrives.
    if (!factoryCounted_) {
        factoryCounted_ = true;
        ++levelsFinished_;
    }
}

void AutoPlayer::CountLevels() {
    const GameVariables* variables = GameVariables::Instance();
    if (variables == nullptr)
        return;
    const int level = variables->LevelNumber();
    // The first look only sets the baseline, so levels finished before it are not counted.
    if (!started_) {
        started_ = true;
        startLevel_ = lastLevel_ = level;
    }
    // A jump counts in full: from 3 to 5 adds two. A drop adds nothing and leaves lastLevel_ at
    // its highest value, so climbing back over the same levels is not counted again.
    if (level > lastLevel_) {
        levelsFinished_ += level - lastLevel_;
        lastLevel_ = level;
    }
}

void AutoPlayer::Begin(platform::World& world) {
    const double now = world.time().time();
    // While idle, standingSince_ is the earliest time for the next plan. A fruitless plan sets it
    // a quarter of a second ahead; End sets it to the present, so the next step may plan at once.
    if (now < standingSince_)
        return;  // nothing to do was found a moment ago
    errand_ = planner_.Plan(world, survey_);
    if (errand_.kind == ErrandKind::None) {
        standingSince_ = now + kIdleLook;
        return;
    }
    ++errandsBegun_;
    LogErrand(world);
    pressed_ = false;
    changed_ = false;
    // Lying before the start of game time, this value keeps kPressInterval from holding up the
    // errand's first row purchase.
    pressedAt_ = -1.0;
    platform::GameObject* place = world.Resolve(errand_.place);
    // An errand without a place to walk to is carried out where the player stands.
    if (place == nullptr) {
        phase_ = Phase::Standing;
        standingSince_ = changedAt_ = now;
        signature_ = Signature(world);
        return;
    }
    platform::JoystickPathDriver* driver = DriverOf(world.Resolve(survey_.player));
    // When no walk can start, the place is avoided and the phase stays idle, so the next step can
    // plan something else.
    if (driver == nullptr || !driver->WalkTo(*place)) {
        planner_.Avoid(errand_.place, now + ErrandPlanner::kAvoidSeconds);
        return;
    }
    // The driver may have nothing to walk if the player is already there; standing then begins at
    // once.
    phase_ = driver->walking() ? Phase::Walking : Phase::Standing;
    standingSince_ = changedAt_ = now;
    signature_ = Signature(world);
}

void AutoPlayer::Walk(platform::World& world) {
    const double now = world.time().time();
    Player* player = world.Resolve(survey_.player);
    platform::JoystickPathDriver* driver = DriverOf(player);
    platform::GameObject* place = world.Resolve(errand_.place);
    if (driver == nullptr || place == nullptr) {
        if (driver != nullptr)
            driver->Stop();
        End(world, false);
        return;
    }
    if (driver->walking()) {
        // During a walk standingSince_ holds the time of departure, so this measures the length of
        // the walk.
        if (now - standingSince_ > kLongestWalk) {
            driver->Stop();
            End(world, true);
        }
        return;
    }
    // Stuck 1.2 from the goal still counts as arrival; stuck 2 away ends the errand and avoids the
    // place.
    if (driver->stuck() &&
        PlaceChoice::Across(player->transform().position(), driver->goal()) > kCloseEnough) {
        End(world, true);
        return;
    }
    phase_ = Phase::Standing;
    // Both clocks restart on arrival, so the time spent walking does not use up the errand's
    // settle and longest limits.
    standingSince_ = changedAt_ = now;
    signature_ = Signature(world);
}

void AutoPlayer::Stand(platform::World& world) {
    const double now = world.time().time();
    if (!pressed_ && errand_.press) {
        // Set before the attempt, so the errand's own button gets one try; if that fails, the
        // stand goes on without it.
        pressed_ = true;
        if (Press(world, errand_.press)) {
            changedAt_ = now;
            changed_ = true;
            return;
        }
    }
    if (errand_.kind == ErrandKind::Upgrade) {
        const platform::GameObject* place = world.Resolve(errand_.place);
        const OpenPopupZone* zone =
            place != nullptr ? place->GetComponent<OpenPopupZone>() : nullptr;
        const Popup* popup = zone != nullptr ? zone->TargetPopup() : nullptr;
        if (zone == nullptr) {
            End(world, false);
            return;
        }
        if (popup != nullptr && popup->IsShown() && now - pressedAt_ >= kPressInterval) {
            VariableUpgradePanel* row = planner_.RowToBuy(world, survey_, *zone);
            platform::UiButton* button = row != nullptr ? row->UpgradeButton() : nullptr;
            if (button == nullptr || !button->gameObject().activeInHierarchy() ||
                !button->interactable()) {
                // Nothing more worth buying here for now.
                planner_.Avoid(errand_.place, now + ErrandPlanner::kAvoidSeconds);
                End(world, false);
                return;
            }
            const int price = row->NextPriceOrNone();
            if (Press(world, button->gameObject().id())) {
                planner_.NoteUpgrade(price);
                pressedAt_ = now;
                changedAt_ = now;
                changed_ = true;
                return;
            }
        }
    }
    // Each change restarts the settle time and marks the errand as useful, which later keeps End
    // from avoiding the place.
    const std::int64_t signature = Signature(world);
    if (signature != signature_) {
        signature_ = signature;
        changedAt_ = now;
        changed_ = true;
    }
    if (planner_.Finished(world, survey_, errand_)) {
        End(world, false);
        return;
    }
    // Serving, fetching and upgrading can wait for a machine that has become affordable.
    if ((errand_.kind == ErrandKind::ServeDesk || errand_.kind == ErrandKind::LoadOutput ||
         errand_.kind == ErrandKind::Upgrade) &&
        now - lookedForPurchaseAt_ >= kPurchaseLook) {
        lookedForPurchaseAt_ = now;
        if (planner_.PurchaseWaiting(world, survey_)) {
            End(world, false);
            return;
        }
    }
    // With settle 0.8 and longest 10, the errand ends 0.8 s after the last change, or 10 s after
    // arrival even if things still change.
    if (now - changedAt_ >= errand_.settle || now - standingSince_ >= errand_.longest)
        End(world, !changed_ && AvoidWhenIdle(errand_.kind));
}

void AutoPlayer::LogErrand(platform::World& world) const {
    const platform::GameObject* place = world.Resolve(errand_.place);
    const platform::GameObject* press = world.Resolve(errand_.press);
    const platform::GameObject* what = place != nullptr ? place : press;
    char at[32];
    std::snprintf(at, sizeof at, "%.1f s ", world.time().time());
    world.log().Line(std::string("AutoPlayer: ") + at + ErrandName(errand_.kind) + " " +
                     (what != nullptr ? what->Path() : std::string("here")));
}

void AutoPlayer::End(platform::World& world, bool avoid) {
    if (avoid && errand_.place)
        planner_.Avoid(errand_.place, world.time().time() + kAvoidIdlePlace);
    phase_ = Phase::Idle;
    standingSince_ = world.time().time();
}

bool AutoPlayer::Press(platform::World& world, platform::ObjectId object) {
    const platform::GameObject* target = world.Resolve(object);
    const std::optional<platform::Vec2> point =
        target != nullptr ? platform::UiSystem::TapPoint(world, *target) : std::nullopt;
    // An object that is gone or has no point to tap is not pressed, and the caller learns it from
    // the result.
    if (!point)
        return false;
    world.input().PointerDown(*point);
    // The point is stored so that the release lands where the press did, even if the target moves
    // in between.
    pressPoint_ = *point;
    releasePending_ = true;
    return true;
}

std::int64_t AutoPlayer::Signature(platform::World& world) const {
    const GameVariables* variables = GameVariables::Instance();
    // Example: 50 coins and 3 carried items give 50 * 1009 + 3 = 50453, and a fourth item makes it
    // 50454. The number is only compared with the previous one, so its size means nothing.
    std::int64_t signature = variables != nullptr ? variables->CoinsCount() : 0;
    if (const Player* player = world.Resolve(survey_.player);
        player != nullptr && player->itemsStack != nullptr)
        signature = signature * 1009 + player->itemsStack->Count();
    // At a desk the money and the queue can change while the player's coins and pile stay the
    // same, so they are folded in too.
    if (errand_.kind == ErrandKind::ServeDesk) {
        const platform::GameObject* target = world.Resolve(errand_.target);
        if (const CashMachine* desk =
                target != nullptr ? target->GetComponent<CashMachine>() : nullptr)
            signature = signature * 1009 + desk->MoneyCount() * 31 + desk->ClientsCount();
    }
    return signature;
}

}  // namespace gf
