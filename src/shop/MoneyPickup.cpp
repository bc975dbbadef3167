/*
 * Shared course of a pickup: claim the first player entry, then play the collecting show and
 * remove the object. StartCollecting starts two routines side by side, one shrinking the glow and
 * one launching the notes in turn, each note flying in a routine of its own. The player is passed
 * on as an object id and looked up again each frame, so a flight can outlast the player.
 */
#include "shop/MoneyPickup.h"

#include <algorithm>

#include "items/Player.h"
#include "platform/app/World.h"
#include "platform/audio/Audio.h"
#include "platform/base/Math.h"
#include "platform/base/Time.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Transform.h"

namespace gf {

// Only a player uses up the pickup; other bodies get null and leave it open. Once claimed, it
// returns null for good.
Player* MoneyPickup::TakeFirstPlayerEntry(platform::Collider& other) {
    if (_isCollected)
        return nullptr;
    Player* player = other.GetComponentOnBody<Player>();
    if (player != nullptr)
        _isCollected = true;
    return player;
}

void MoneyPickup::SpawnFx(const platform::Template* fx) {
    if (fx == nullptr)
        return;
    world().Instantiate(*fx, transform().position() + platform::Vec3(0.0f, FxHeight, 0.0f),
                        platform::IdentityQuat());
}

void MoneyPickup::StartCollecting(Player& player, bool withCollectFx) {
    world().audio().Play(platform::Sound::PickUp);
    // Stopping the earlier routine first leaves at most one of each kind running if collecting is
    // started again.
    StopRoutine(_fxOffCoroutine);
    _fxOffCoroutine = StartRoutine(FxOffCoroutine(withCollectFx));
    StopRoutine(_collectCoroutine);
    _collectCoroutine = StartRoutine(CollectCoroutine(player.gameObject().id()));
}

platform::Routine MoneyPickup::FxOffCoroutine(bool withCollectFx) {
    if (withCollectFx)
        SpawnFx(_collectFxPrefab);
    float elapsed = 0.0f;
    while (elapsed < GlowOffDuration) {
        elapsed += time().deltaTime();
        // The cap at 1 makes the last step end at a scale of exactly 0, even when a long frame
        // overshoots the duration.
        const float scale = 1.0f - std::min(elapsed / GlowOffDuration, 1.0f);
        if (_glowFx != nullptr)
            _glowFx->transform().SetLocalScale(platform::Vec3(scale));
        co_await platform::Wait::NextFrame();
    }
}

platform::Routine MoneyPickup::CollectCoroutine(platform::ObjectId player) {
    // Every entry gets its turn, switched off or not, so the time until removal depends on the
    // number of notes and not on how many are visible.
    for (platform::GameObject* note : _moneyObjects) {
        // Each note flies on its own while the next ones follow.
        StartRoutine(MoveToPosCoroutine(note, player, NoteFlightDuration));
        co_await platform::Wait::Seconds(NoteInterval);
    }
    // The last note has already had one NoteInterval when this wait begins, so its flight has
    // NoteInterval plus DestroyDelay before the object goes.
    co_await platform::Wait::Seconds(DestroyDelay);
    world().Destroy(&gameObject());
}

platform::Routine MoneyPickup::MoveToPosCoroutine(platform::GameObject* obj,
                                                  platform::ObjectId player, float duration) {
    platform::Transform& note = obj->transform();
    const platform::Vec3 start = note.position();
    float elapsed = 0.0f;
    while (elapsed < duration) {
        elapsed += time().deltaTime();
        const float p = elapsed / duration;
        // Read every frame: the notes follow the walking player.
        const platform::GameObject* target = world().Resolve(player);
        // With the player gone the flight ends early and the note is hidden where it is.
        if (target == nullptr)
            break;
        const platform::Vec3 end =
            target->transform().position() + platform::Vec3(0.0f, 1.0f, 0.0f);
        const float lift = _flyHight * _hightCurve.Evaluate(p);
        // Blends from the fixed start to the player's present place, so the note arrives however
        // far the player has walked. With a start at x = 0 and p = 0.5, a player who moved from x
        // = 4 to 6 puts the note at 3. The cap on p stops the last frame from carrying it past the
        // target.
        note.SetPosition(start + (end - start) * std::min(p, 1.0f) +
                         platform::Vec3(0.0f, lift, 0.0f));
        co_await platform::Wait::NextFrame();
    }
    obj->SetActive(false);
}

}  // namespace gf
