/*
 * Keeps the totals in memory and writes them through to the preferences store. A changed total
 * takes one path: the setter checks it, stores it in its member, passes it to SaveInt and then
 * broadcasts an event built from the members. The typed saves all end in FlushPrefs, which commits
 * at once or, while a SaveBatch or LoadScope is alive, only marks a commit as owed. The end of the
 * outermost batch, the next Update or a later save then makes that commit. Awake has to come
 * first, because it claims the instance, loads the totals and adds the listeners that bound a
 * level run.
 */
#include "core/GameVariables.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstdint>
#include <iostream>
#include <stdexcept>

#include "core/EventManager.h"
#include "core/GameEventsHandler.h"
#include "platform/app/AnalyticsClient.h"
#include "platform/app/World.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/store/PrefsStore.h"

namespace gf {
namespace {

using platform::Key;

// Totals and counters never wrap around: a result beyond the int range stops at its end, so a
// negative total is always a real shortfall.
int ClampToInt(std::int64_t value) {
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// One operand is widened before the addition, so the sum is made in 64 bits and cannot overflow:
// INT_MAX + 1 becomes 2147483648 there, and ClampToInt brings it back to 2147483647.
int SaturatingSum(int a, int b) {
    return ClampToInt(std::int64_t{a} + b);
}

int SaturatingDifference(int a, int b) {
    return ClampToInt(std::int64_t{a} - b);
}

// The setters call this before touching a member, so a throw leaves the total, the store and the
// listeners as they were.
void RejectNegative(int value) {
    if (value < 0)
        throw std::out_of_range("value");
}

}  // namespace

void GameVariables::Awake() {
    // A second copy: it goes at the end of the frame and does nothing before then.
    if (!ClaimInstance())
        return;

    // The totals go straight into the members and not through the setters, so loading neither
    // saves nor broadcasts.
    _levelNumber = LoadClamped(LevelNumberSaveKey, DefaultLevelNumber, 1, MaxLevelNumber);
    _coinsCount = LoadClamped(CoinsCountSaveKey, DefaultCoinsCount, 0, INT_MAX);
    _extraCoinsCount = LoadClamped(ExtraCoinsCountSaveKey, DefaultExtraCoinsCount, 0, INT_MAX);

    EventManager::AddListener(this, &GameVariables::OnGameStart);
    EventManager::AddListener(this, &GameVariables::OnGameOver);
}

// Corrects only the value in play: stored coins of -5 load as 0 and a stored level 0 loads as 1,
// while the store keeps the old number until that total is next saved.
int GameVariables::LoadClamped(const char* key, int defaultValue, int min, int max) const {
    const int stored = world().prefs().GetInt(key, defaultValue);
    const int value = std::clamp(stored, min, max);
    if (value != stored) {
        std::cerr << "GameVariables: saved " << key << " " << stored << " is out of range (" << min
                  << " to " << max << "); playing with " << value << '\n';
    }
    return value;
}

void GameVariables::Update() {
    if (!IsInstance())
        return;
    // A depth still above zero here would make FlushPrefs go on deferring, so nothing would be
    // committed for as long as that scope lives.
    assert(_saveBatchDepth == 0 && "a SaveBatch was kept across a frame");
    assert(_loadScopeDepth == 0 && "a LoadScope was kept across a frame");
    // What the objects that started this frame restated goes to the store in one commit.
    if (_isRestatePending)
        FlushPrefs();
    // Saves that failed wait in the store; they are tried again now and then, without a new save.
    if (_isFlushFailureReported &&
        time().unscaledTime() - _lastFlushAttemptTime >= SaveRetryInterval)
        FlushPrefs();
    // E+M gives coins and extra coins in one commit.
    // Only in a developer's run: a player's N would wipe their progress.
    if (!world().developerKeys())
        return;
    const SaveBatch batch(*this);
    const platform::Input& keys = input();
    // N is handled before M, so pressing both in one frame wipes first and leaves a total of
    // 10,000,000 coins. The batch turns the wipe and the gift into one commit when Update returns.
    if (keys.GetKeyDown(Key::N))
        CleanAllData();
    // The gifts count into the level run like any other coins; E+M gives both.
    if (keys.GetKeyDown(Key::M))
        AddCoins(DeveloperCoinsGift);
    // E may be held, but M must go down in this very frame, so keeping both pressed gives the gift
    // once and not on every frame.
    if (keys.GetKey(Key::E) && keys.GetKeyDown(Key::M))
        AddExtraCoins(DeveloperExtraCoinsGift);
}

void GameVariables::OnDestroy() {
    // A copy that did not win the claim added no listeners in Awake, so it has none to remove.
    if (!ReleaseInstance())
        return;
    EventManager::RemoveListener(this, &GameVariables::OnGameStart);
    EventManager::RemoveListener(this, &GameVariables::OnGameOver);
}

void GameVariables::SetLevelNumber(int value) {
    RejectNegative(value);
    // Set before the save and the broadcast, so a listener that reads LevelNumber() finds the same
    // number as in the event.
    _levelNumber = value;
    SaveInt(LevelNumberSaveKey, _levelNumber);
    BroadcastLevelNumber();
}

void GameVariables::SetCoinsCount(int value) {
    RejectNegative(value);
    _coinsCount = value;
    SaveInt(CoinsCountSaveKey, _coinsCount);
    BroadcastCoinsCount();
}

void GameVariables::SetExtraCoinsCount(int value) {
    RejectNegative(value);
    _extraCoinsCount = value;
    SaveInt(ExtraCoinsCountSaveKey, _extraCoinsCount);
    BroadcastExtraCoinsCount();
}

void GameVariables::IterateLevelNumber() {
    // The inner maximum keeps a level that was set past the limit from dropping back: 999,999 goes
    // to 1,000,000, 1,000,000 stays, and 1,000,005 stays too.
    SetLevelNumber(
        std::min(SaturatingSum(_levelNumber, 1), std::max(_levelNumber, MaxLevelNumber)));
}

// The run counter must change before SetCoinsCount, whose broadcast carries both numbers: with a
// total of 50 and 10 earned in the run, adding 5 announces 55 and 15.
void GameVariables::AddCoins(int value) {
    if (_isLevelCounting)
        _levelCoinsCount = SaturatingSum(_levelCoinsCount, value);
    SetCoinsCount(SaturatingSum(_coinsCount, value));
}

void GameVariables::AddExtraCoins(int value) {
    if (_isLevelCounting)
        _levelExtraCoinsCount = SaturatingSum(_levelExtraCoinsCount, value);
    SetExtraCoinsCount(SaturatingSum(_extraCoinsCount, value));
}

// Spending leaves the run counter alone, so that one keeps what was earned and not what is left.
// Paying the exact total is allowed: 30 out of 30 leaves 0.
bool GameVariables::TrySpendCoins(int value) {
    if (_coinsCount < value)
        return false;
    SetCoinsCount(SaturatingDifference(_coinsCount, value));
    return true;
}

void GameVariables::EarnCoins(int value, const std::string& itemType, const std::string& itemId) {
    // Comes before the report, so an amount the setter rejects throws and never reaches analytics.
    // An amount of 0 is still saved and broadcast.
    AddCoins(value);
    if (value != 0) {
        world().analytics().ResourceEvent(platform::ResourceFlow::Source, "coins", value, itemType,
                                          itemId);
    }
}

bool GameVariables::TrySpendCoins(int value, const std::string& itemType,
                                  const std::string& itemId) {
    if (!TrySpendCoins(value))
        return false;
    if (value != 0) {
        world().analytics().ResourceEvent(platform::ResourceFlow::Sink, "coins", value, itemType,
                                          itemId);
    }
    return true;
}

bool GameVariables::TrySpendExtraCoins(int value) {
    if (_extraCoinsCount < value)
        return false;
    SetExtraCoinsCount(SaturatingDifference(_extraCoinsCount, value));
    return true;
}

// The store takes the value first and FlushPrefs then decides when to commit, so an open batch
// delays only the commit.
void GameVariables::SaveInt(std::string_view saveKey, int value) {
    world().prefs().SetInt(saveKey, value);
    FlushPrefs();
}

// HasKey tells a missing key from a stored 0. `value` is overwritten in both cases, so a default
// the caller put there beforehand does not survive a missing key.
bool GameVariables::TryLoadInt(std::string_view saveKey, int& value) const {
    const platform::PrefsStore& prefs = world().prefs();
    const bool found = prefs.HasKey(saveKey);
    value = found ? prefs.GetInt(saveKey) : 0;
    return found;
}

int GameVariables::LoadInt(std::string_view saveKey, int defaultValue) const {
    return world().prefs().GetInt(saveKey, defaultValue);
}

void GameVariables::SaveFloat(std::string_view saveKey, float value) {
    world().prefs().SetFloat(saveKey, value);
    FlushPrefs();
}

bool GameVariables::TryLoadFloat(std::string_view saveKey, float& value) const {
    const platform::PrefsStore& prefs = world().prefs();
    const bool found = prefs.HasKey(saveKey);
    value = found ? prefs.GetFloat(saveKey) : 0.0f;
    return found;
}

float GameVariables::LoadFloat(std::string_view saveKey, float defaultValue) const {
    return world().prefs().GetFloat(saveKey, defaultValue);
}

void GameVariables::SaveString(std::string_view saveKey, std::string_view value) {
    world().prefs().SetString(saveKey, value);
    FlushPrefs();
}

bool GameVariables::TryLoadString(std::string_view saveKey, std::string& value) const {
    const platform::PrefsStore& prefs = world().prefs();
    const bool found = prefs.HasKey(saveKey);
    value = found ? prefs.GetString(saveKey) : std::string();
    return found;
}

std::string GameVariables::LoadString(std::string_view saveKey,
                                      std::string_view defaultValue) const {
    return world().prefs().GetString(saveKey, defaultValue);
}

// The default totals are not written back: the missing keys load as the same defaults.
// _isLevelCounting is left as it is, so a run in progress goes on counting from 0.
void GameVariables::CleanAllData() {
    world().prefs().DeleteAll();
    FlushPrefs();
    log().Line("DELETE ALL");

    _levelNumber = DefaultLevelNumber;
    BroadcastLevelNumber();
    _coinsCount = DefaultCoinsCount;
    _levelCoinsCount = 0;
    BroadcastCoinsCount();
    _extraCoinsCount = DefaultExtraCoinsCount;
    _levelExtraCoinsCount = 0;
    BroadcastExtraCoinsCount();
}

void GameVariables::OnGameStart(GameStartEvent&) {
    _levelCoinsCount = 0;
    BroadcastCoinsCount();
    _levelExtraCoinsCount = 0;
    BroadcastExtraCoinsCount();
    // Set last, so when no run was counting before, coins added by a listener of the two
    // broadcasts above raise the total but not the new run's count.
    _isLevelCounting = true;
}

// Only stops the counting; the run's counts stay readable until the next start or a wipe.
void GameVariables::OnGameOver(GameOverEvent&) {
    _isLevelCounting = false;
}

void GameVariables::BroadcastLevelNumber() {
    gf::ChangeLevelNumberEvent& evt = GameEventsHandler::ChangeLevelNumberEvent();
    evt.CurrentLevelNumber = _levelNumber;
    EventManager::Broadcast(evt);
}

void GameVariables::BroadcastCoinsCount() {
    gf::ChangeCoinsCountEvent& evt = GameEventsHandler::ChangeCoinsCountEvent();
    evt.TotalValue = _coinsCount;
    evt.LevelValue = _levelCoinsCount;
    EventManager::Broadcast(evt);
}

void GameVariables::BroadcastExtraCoinsCount() {
    gf::ChangeExtraCoinsCountEvent& evt = GameEventsHandler::ChangeExtraCoinsCountEvent();
    evt.TotalValue = _extraCoinsCount;
    evt.LevelValue = _levelExtraCoinsCount;
    EventManager::Broadcast(evt);
}

GameVariables::SaveBatch::SaveBatch(GameVariables& variables) : _variables(variables) {
    ++_variables._saveBatchDepth;
}

GameVariables::SaveBatch::~SaveBatch() {
    // The depth has to reach zero before FlushPrefs is called, or the call would defer again. With
    // two nested batches the inner one goes from 2 to 1 and returns, and the outer one goes from 1
    // to 0 and commits.
    if (--_variables._saveBatchDepth > 0 || !_variables._isFlushPending)
        return;
    _variables.FlushPrefs();
}

GameVariables::LoadScope::LoadScope(GameVariables& variables) : _variables(variables) {
    ++_variables._loadScopeDepth;
}

// Does not flush what it held back: _isRestatePending stays set for the next Update or ordinary
// save.
GameVariables::LoadScope::~LoadScope() {
    --_variables._loadScopeDepth;
}

void GameVariables::FlushPrefs() {
    // Tested before the load scope, so a save inside both waits for the batch. If the scope is
    // still alive when the batch ends, the commit is put off again as a restatement.
    if (_saveBatchDepth > 0) {
        _isFlushPending = true;
        return;
    }
    if (_loadScopeDepth > 0) {
        _isRestatePending = true;
        return;
    }
    // One commit covers both kinds of owed saves. The marks are cleared even if it fails, because
    // _isFlushFailureReported then drives the retries in Update.
    _isFlushPending = false;
    _isRestatePending = false;
    // Noted before the outcome is known, so the interval runs from the last attempt: one that
    // fails at 10.0 seconds is retried once the clock reaches 11.0.
    _lastFlushAttemptTime = time().unscaledTime();
    const platform::Status status = world().prefs().Flush();
    if (status.ok()) {
        if (_isFlushFailureReported) {
            std::cerr << "GameVariables: saving works again\n";
            _isFlushFailureReported = false;
            BroadcastSavingStatus();
        }
        return;
    }
    // The game goes on with the values in memory; the next successful flush saves them.
    if (!_isFlushFailureReported) {
        std::cerr << "GameVariables: saving failed: " << status.message() << '\n';
        // Set before the broadcast, which derives IsSaving from it; a listener whose own save
        // fails meanwhile finds it set and does not announce the failure again.
        _isFlushFailureReported = true;
        BroadcastSavingStatus();
    }
}

void GameVariables::BroadcastSavingStatus() {
    gf::SavingStatusEvent& evt = GameEventsHandler::SavingStatusEvent();
    evt.IsSaving = !_isFlushFailureReported;
    EventManager::Broadcast(evt);
}

GF_REGISTER_COMPONENT(GameVariables);

}  // namespace gf
