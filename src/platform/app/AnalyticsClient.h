// Where the game reports its analytics events (level progression). Implementations: the
// JsonlAnalyticsClient (an offline queue file) and the AnalyticsRecorder (in memory, for tests).
// The World owns one; game code calls world.analytics().
#pragma once

#include <string>
#include <string_view>

#include "platform/base/Status.h"

namespace platform {

enum class ProgressionStatus { Start, Complete, Fail };

class AnalyticsClient {
  public:
    virtual ~AnalyticsClient() = default;

    // "start", "complete", "fail".
    static std::string_view StatusName(ProgressionStatus status);

    // Once, when the game has started.
    virtual Status Initialize() = 0;
    // A level (name1) or a part of it (name1, name2) was started, completed or failed.
    virtual Status ProgressionEvent(ProgressionStatus status, const std::string& name1,
                                    const std::string& name2 = "") = 0;
};

}  // namespace platform
