/*
 * Scans the recorded entries in order for one of the part still unbuilt.
 */
#include "platform/level/LevelParts.h"

namespace platform {

bool LevelParts::Holds(std::string_view part) const {
    for (const Entry& entry : entries_) {
        if (!entry.built && entry.part == part)
            return true;
    }
    return false;
}

}  // namespace platform
