/*
 * Names preference types for messages, such as the reasons PrefsRows gives.
 */
#include "platform/store/PrefsStore.h"

#include <cassert>

namespace platform {

const char* PrefTypeName(PrefType type) {
    switch (type) {
        case PrefType::Int:
            return "int";
        case PrefType::Float:
            return "float";
        case PrefType::String:
            return "string";
    }
    // Reached only by a value outside the enum.
    assert(false && "unknown PrefType");
    return "unknown";
}

}  // namespace platform
