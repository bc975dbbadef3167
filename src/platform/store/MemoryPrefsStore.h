// A PrefsStore that lives only in memory: the store for tests, the fallback when the preferences
// file cannot be opened, and the cache behind SqlitePrefsStore. Flush only counts the calls.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/PrefsStore.h"

namespace platform {

class MemoryPrefsStore final : public PrefsStore {
  public:
    bool HasKey(std::string_view key) const override;
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;

    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    // Nothing to write: always Ok, and counted.
    Status Flush() override;

    std::vector<PrefEntry> Entries() const override;

    // How many times Flush was called.
    int FlushCount() const { return flushCount_; }

    // The value a key holds, or nullptr; valid until the key is next changed.
    const PrefValue* Find(std::string_view key) const;

    void Set(std::string_view key, PrefValue value);

  private:
    std::map<std::string, PrefValue, std::less<>> values_;
    int flushCount_ = 0;
};

}  // namespace platform
