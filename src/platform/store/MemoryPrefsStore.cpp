/*
 * Holds preferences in a map sorted by key, each value a variant of int, float or string. The
 * typed getters look a key up with Find, then ask the variant for their type; the typed setters
 * all go through Set, which replaces the old value together with its type.
 */
#include "platform/store/MemoryPrefsStore.h"

#include <utility>

namespace platform {

bool MemoryPrefsStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

int MemoryPrefsStore::GetInt(std::string_view key, int defaultValue) const {
    const PrefValue* value = Find(key);
    // get_if gives null when the variant holds another type, so a key set to 2.5f yields
    // defaultValue here, not 2.
    const int* held = value ? std::get_if<int>(value) : nullptr;
    return held ? *held : defaultValue;
}

float MemoryPrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    const PrefValue* value = Find(key);
    const float* held = value ? std::get_if<float>(value) : nullptr;
    return held ? *held : defaultValue;
}

std::string MemoryPrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const PrefValue* value = Find(key);
    const std::string* held = value ? std::get_if<std::string>(value) : nullptr;
    return held ? *held : std::string(defaultValue);
}

void MemoryPrefsStore::SetInt(std::string_view key, int value) {
    Set(key, value);
}

void MemoryPrefsStore::SetFloat(std::string_view key, float value) {
    Set(key, value);
}

void MemoryPrefsStore::SetString(std::string_view key, std::string_view value) {
    // The variant owns its text, so the caller's characters may go away after the call.
    Set(key, std::string(value));
}

void MemoryPrefsStore::DeleteKey(std::string_view key) {
    // A key that is not there leaves the map as it was.
    auto it = values_.find(key);
    if (it != values_.end()) {
        values_.erase(it);
    }
}

void MemoryPrefsStore::DeleteAll() {
    values_.clear();
}

Status MemoryPrefsStore::Flush() {
    ++flushCount_;
    return Status::Ok();
}

std::vector<PrefEntry> MemoryPrefsStore::Entries() const {
    std::vector<PrefEntry> entries;
    entries.reserve(values_.size());
    // The map's order is what makes the result sorted by key.
    for (const auto& [key, value] : values_) {
        entries.push_back(PrefEntry{key, value});
    }
    return entries;
}

const PrefValue* MemoryPrefsStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void MemoryPrefsStore::Set(std::string_view key, PrefValue value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        // The key is copied only when it is new.
        values_.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
}

}  // namespace platform
