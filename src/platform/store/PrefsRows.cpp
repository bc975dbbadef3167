/*
 * Loads the prefs table into a memory store, checking each row on the way. Read tests the key and
 * type columns, then has DecodeValue test the value against that type; a row that fails is set
 * aside by a copy of its key and the loop goes on. The object owns those copies, so they must not
 * be used after it is gone.
 */
#include "platform/store/PrefsRows.h"

#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>

namespace platform {

namespace {

// Column 2 of a row read as a value of the given type; nullopt when it holds something else.
std::optional<PrefValue> DecodeValue(sqlite3_stmt* row, PrefType type) {
    // Asked before any sqlite3_column_ read, which may convert the value and leave its type
    // undefined.
    const int storage = sqlite3_column_type(row, 2);
    switch (type) {
        case PrefType::Int: {
            const sqlite3_int64 value = sqlite3_column_int64(row, 2);
            // 3000000000 does not fit an int, so it is refused rather than cut down.
            if (storage == SQLITE_INTEGER && value >= INT_MIN && value <= INT_MAX) {
                return PrefValue(static_cast<int>(value));
            }
            break;
        }
        case PrefType::Float:
            // SQLite stores a NaN as NULL.
            if (storage == SQLITE_NULL) {
                return PrefValue(std::nanf(""));
            }
            // A whole number stored as an integer is accepted too: 3 reads as 3.0f.
            if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER) {
                return PrefValue(static_cast<float>(sqlite3_column_double(row, 2)));
            }
            break;
        case PrefType::String:
            if (storage == SQLITE_TEXT) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
                // The byte count keeps text with a zero byte inside whole.
                return PrefValue(std::string(text, sqlite3_column_bytes(row, 2)));
            }
            break;
    }
    return std::nullopt;
}

}  // namespace

PrefsRows::~PrefsRows() {
    for (sqlite3_value* key : badKeys_) {
        sqlite3_value_free(key);
    }
}

int PrefsRows::Read(sqlite3* db, MemoryPrefsStore& into) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &statement, nullptr);
    if (rc != SQLITE_OK) {
        return rc;
    }
    auto setAside = [&](std::string reason) {
        if (badKeys_.empty())
            firstBadReason_ = std::move(reason);
        // Duplicated because the column's value lasts only until the next step.
        badKeys_.push_back(sqlite3_value_dup(sqlite3_column_value(statement, 0)));
    };
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (sqlite3_column_type(statement, 0) != SQLITE_TEXT ||
            sqlite3_column_type(statement, 1) != SQLITE_INTEGER) {
            setAside("a row without a text key or an integer type");
            continue;
        }
        const sqlite3_int64 type = sqlite3_column_int64(statement, 1);
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        // Points into SQLite's memory for this row; Set copies a new key.
        const std::string_view keyView(key, sqlite3_column_bytes(statement, 0));
        // PrefType numbers follow the variant's order, so 0 to 2 pass and 3 is set aside before
        // any cast.
        if (type < 0 || type >= static_cast<sqlite3_int64>(std::variant_size_v<PrefValue>)) {
            setAside("key " + std::string(keyView) + " of unknown type " + std::to_string(type));
            continue;
        }
        std::optional<PrefValue> value = DecodeValue(statement, static_cast<PrefType>(type));
        if (!value) {
            setAside("key " + std::string(keyView) + " whose value is not of its type, " +
                     PrefTypeName(static_cast<PrefType>(type)));
            continue;
        }
        into.Set(keyView, std::move(*value));
    }
    // rc still holds the code that ended the loop.
    sqlite3_finalize(statement);
    return rc;
}

}  // namespace platform
