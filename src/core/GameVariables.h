// The player's global progress: level number, coins and extra coins. Loads them from the world's
// preferences store at creation, saves every change at once and announces it on the EventManager
// bus; counts the coins of the current level run between GameStartEvent and GameOverEvent. Every
// other persisted value of the game goes through its typed save and load operations.
#pragma once

#include <string>
#include <string_view>

#include "core/GameEvents.h"
#include "platform/scene/FirstWinsSingleton.h"

namespace gf {

class GameVariables : public platform::FirstWinsSingleton<GameVariables> {
  public:
    // Wakes before the ordinary components of a level, so that they find the totals loaded.
    static constexpr int ExecutionOrder = -100;

    static constexpr const char* LevelNumberSaveKey = "LevelNumber";
    static constexpr const char* CoinsCountSaveKey = "CoinsCount";
    static constexpr const char* ExtraCoinsCountSaveKey = "ExtraCoinsCount";
    static constexpr int DefaultLevelNumber = 1;
    static constexpr int DefaultCoinsCount = 0;
    static constexpr int DefaultExtraCoinsCount = 0;
    // The highest level number: far past the last room, and far from the int range's end, so
    // that nothing counting from a level number overflows. A win there stays there.
    static constexpr int MaxLevelNumber = 1'000'000;

    // What the developer keys add.
    static constexpr int DeveloperCoinsGift = 10'000'000;
    static constexpr int DeveloperExtraCoinsGift = 10;

    static constexpr double SaveRetryInterval = 1.0;

    // Loads the totals; a stored total out of its range (a level number below 1 or past
    // MaxLevelNumber, negative coins) is taken at the nearest end of the range, said once on
    // std::cerr, and saved as such with the next change.
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // The totals. A setter rejects a negative value with std::out_of_range("value") and changes
    // nothing; otherwise it stores, saves and broadcasts, also when the value is unchanged.
    int LevelNumber() const { return _levelNumber; }
    void SetLevelNumber(int value);
    int CoinsCount() const { return _coinsCount; }
    void SetCoinsCount(int value);
    int ExtraCoinsCount() const { return _extraCoinsCount; }
    void SetExtraCoinsCount(int value);

    // False from a failed save until a save works again.
    bool IsSaving() const { return !_isFlushFailureReported; }

    // Earned during the current level run.
    int LevelCoinsCount() const { return _levelCoinsCount; }
    int LevelExtraCoinsCount() const { return _levelExtraCoinsCount; }

    // One level on, stopping at MaxLevelNumber.
    void IterateLevelNumber();
    // Counts into the level run first (while one runs), then raises the total; an amount that
    // would make the total negative throws after the level counter has changed.
    void AddCoins(int value);
    void AddExtraCoins(int value);
    // False, with nothing changed, when the total is smaller than `value`.
    bool TrySpendCoins(int value);
    // What the game earns and pays goes through these two, which also report the amount to the
    // world's analytics as a coins source or sink: `itemType` says what earned or took it
    // ("start", "sale", "pile"; "machine", "bank", "upgrade", "staff") and `itemId` which one (an
    // object's name). Nothing is reported for 0 or a refused payment.
    void EarnCoins(int value, const std::string& itemType, const std::string& itemId);
    bool TrySpendCoins(int value, const std::string& itemType, const std::string& itemId);
    bool TrySpendExtraCoins(int value);

    // Groups the saves made while it lives into one store transaction: a payment that takes the
    // coins and records the sum paid lands both values together or neither. The handler of every
    // game event that saves more than one value opens one around all it does, so that whatever
    // the event sets off joins the commit. Batches nest; the outermost one flushes once when it
    // ends, if anything was saved meanwhile. A batch never lives across a frame or a co_await.
    class SaveBatch {
      public:
        explicit SaveBatch(GameVariables& variables);
        ~SaveBatch();
        SaveBatch(const SaveBatch&) = delete;
        SaveBatch& operator=(const SaveBatch&) = delete;

      private:
        GameVariables& _variables;
    };

    // Marks the saves made while it lives as restating what was loaded: a value written back
    // after its load (clamped or not), a default written down on a first launch, and what the
    // loaded state sets off while it is shown. They join the next commit (that of the next
    // ordinary save, or one made in GameVariables' next Update) instead of making one each: a
    // level's start-up saves in one commit. A launch cut short before that commit loses
    // nothing, since the next launch loads and restates the same. Scopes nest, and may hold or
    // be held by a SaveBatch; like a batch, a scope never lives across a frame or a co_await.
    class LoadScope {
      public:
        explicit LoadScope(GameVariables& variables);
        ~LoadScope();
        LoadScope(const LoadScope&) = delete;
        LoadScope& operator=(const LoadScope&) = delete;

      private:
        GameVariables& _variables;
    };

    // Typed access to the preferences store. Each save is flushed at once (at the end of the
    // enclosing SaveBatch, if one is alive); a failed flush keeps the value in memory, is
    // reported once on std::cerr and announced (SavingStatusEvent), and is retried every
    // SaveRetryInterval of unscaled game time until it works, which is announced too.
    void SaveInt(std::string_view saveKey, int value);
    bool TryLoadInt(std::string_view saveKey, int& value) const;
    int LoadInt(std::string_view saveKey, int defaultValue) const;
    void SaveFloat(std::string_view saveKey, float value);
    bool TryLoadFloat(std::string_view saveKey, float& value) const;
    float LoadFloat(std::string_view saveKey, float defaultValue) const;
    void SaveString(std::string_view saveKey, std::string_view value);
    bool TryLoadString(std::string_view saveKey, std::string& value) const;
    std::string LoadString(std::string_view saveKey, std::string_view defaultValue) const;

    // Deletes every key of the store (the progress of the whole game), logs "DELETE ALL" and
    // resets the totals in memory to level 1 and no coins, broadcasting all three.
    void CleanAllData();

  private:
    // The stored value of key within min … max (the default when the key is missing).
    int LoadClamped(const char* key, int defaultValue, int min, int max) const;
    void OnGameStart(GameStartEvent& evt);
    void OnGameOver(GameOverEvent& evt);

    void BroadcastLevelNumber();
    void BroadcastCoinsCount();
    void BroadcastExtraCoinsCount();
    void FlushPrefs();
    void BroadcastSavingStatus();

    int _levelNumber = DefaultLevelNumber;
    int _coinsCount = DefaultCoinsCount;
    int _extraCoinsCount = DefaultExtraCoinsCount;
    int _levelCoinsCount = 0;
    int _levelExtraCoinsCount = 0;
    bool _isLevelCounting = false;
    // Set once a failed flush has been reported; cleared by the next flush that succeeds.
    bool _isFlushFailureReported = false;
    double _lastFlushAttemptTime = 0.0;
    // Live SaveBatch scopes, and whether a save inside them still waits for its flush.
    int _saveBatchDepth = 0;
    bool _isFlushPending = false;
    // Live LoadScope scopes, and whether a save inside them still waits for a commit.
    int _loadScopeDepth = 0;
    bool _isRestatePending = false;
};

}  // namespace gf
