// When a follower moves (each physics step, each frame, or after each frame's updates) and how it
// closes the gap to its target. Shared by Follower and UiSpaceFollower; level files name the
// values.
#pragma once

#include <array>

namespace platform {
template <class E>
struct EnumNames;

enum class UpdateMode { FIXEDUPDATE = 0, UPDATE = 1, LATEUPDATE = 2 };

enum class FollowMode { LERP = 0, SLERP = 1, SLERPUNCLAMPED = 2, MOVETOWARDS = 3 };

}  // namespace platform

template <>
struct platform::EnumNames<platform::UpdateMode> {
    static constexpr std::array names = {"FIXEDUPDATE", "UPDATE", "LATEUPDATE"};
};

template <>
struct platform::EnumNames<platform::FollowMode> {
    static constexpr std::array names = {"LERP", "SLERP", "SLERPUNCLAMPED", "MOVETOWARDS"};
};
