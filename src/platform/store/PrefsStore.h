// The player's persistent key-value store of ints, floats and strings. Setters change the store at
// once in memory; Flush makes every change since the last flush durable in one transaction.
// SqlitePrefsStore keeps it on disk, MemoryPrefsStore in memory (tests).
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/base/Status.h"

namespace platform {

enum class PrefType { Int, Float, String };

using PrefValue = std::variant<int, float, std::string>;

struct PrefEntry {
    std::string key;
    PrefValue value;

    PrefType type() const { return static_cast<PrefType>(value.index()); }
};

// "int", "float" or "string".
const char* PrefTypeName(PrefType type);

class PrefsStore {
  public:
    virtual ~PrefsStore() = default;

    virtual bool HasKey(std::string_view key) const = 0;
    // A missing key, or a key holding another type, yields the default.
    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key,
                                  std::string_view defaultValue = {}) const = 0;

    // A set replaces whatever the key held, of any type.
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    // Makes every change since the last flush durable, all of them or none.
    virtual Status Flush() = 0;

    // Every key with its value, sorted by key.
    virtual std::vector<PrefEntry> Entries() const = 0;
};

}  // namespace platform
