// Where the game reports its analytics events (level progression). Implementations: the
// JsonlAnalyticsClient (an offline queue file) and the AnalyticsRecorder (in memory, for tests).
// The World owns one; game code calls world.analytics().
#pragma once

#include <string>
#include <string_view>

#include "platform/base/Status.h"

namespace platform {

enum class ProgressionStatus { Start, Complete, Fail };
// Which way an amount of a currency went: earned (source) or paid (sink).
enum class ResourceFlow { Source, Sink };

class AnalyticsClient {
  public:
    virtual ~AnalyticsClient() = default;

    // "start", "complete", "fail".
    static std::string_view StatusName(ProgressionStatus status);
    // "source", "sink".
    static std::string_view FlowName(ResourceFlow flow);

    // Once, when the game has started.
    virtual Status Initialize() = 0;
    // A level (name1) or a part of it (name1, name2) was started, completed or failed.
    virtual Status ProgressionEvent(ProgressionStatus status, const std::string& name1,
                                    const std::string& name2 = "") = 0;
    // `amount` of `currency` was earned or paid: what kind of thing earned or took it
    // (`itemType`: "sale", "machine", ...) and which one (`itemId`, an object's name).
    virtual Status ResourceEvent(ResourceFlow flow, const std::string& currency, int amount,
                                 const std::string& itemType, const std::string& itemId) = 0;
};

}  // namespace platform
