/*
 * Maps progression statuses and resource flows to fixed lowercase words.
 */
#include "platform/app/AnalyticsClient.h"

namespace platform {

std::string_view AnalyticsClient::StatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "unknown";
}

std::string_view AnalyticsClient::FlowName(ResourceFlow flow) {
    return flow == ResourceFlow::Source ? "source" : "sink";
}

}  // namespace platform
