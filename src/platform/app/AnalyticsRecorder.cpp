/*
 * Appends analytics calls to two in-memory lists and answers queries by scanning them.
 * Initialisations and progression events share one list, told apart by a flag; resource events
 * have their own.
 */
#include "platform/app/AnalyticsRecorder.h"

#include <algorithm>

namespace platform {

Status AnalyticsRecorder::Initialize() {
    // The Start here is only a filler: Count skips entries with the flag set.
    events_.push_back(Event{true, ProgressionStatus::Start, {}, {}});
    return Status::Ok();
}

Status AnalyticsRecorder::ProgressionEvent(ProgressionStatus status, const std::string& name1,
                                           const std::string& name2) {
    events_.push_back(Event{false, status, name1, name2});
    return Status::Ok();
}

Status AnalyticsRecorder::ResourceEvent(ResourceFlow flow, const std::string& currency, int amount,
                                        const std::string& itemType, const std::string& itemId) {
    resources_.push_back(Resource{flow, currency, amount, itemType, itemId});
    return Status::Ok();
}

long long AnalyticsRecorder::Total(ResourceFlow flow, std::string_view currency) const {
    // Wider than the int amounts, so that a long run of them does not overflow the sum.
    long long total = 0;
    for (const Resource& r : resources_) {
        if (r.flow == flow && r.currency == currency)
            total += r.amount;
    }
    return total;
}

int AnalyticsRecorder::Count(ProgressionStatus status, std::string_view name1,
                             std::string_view name2) const {
    return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](const Event& e) {
        // An empty name2 is no wildcard: it matches only events recorded with an empty name2.
        return !e.initialize && e.status == status && e.name1 == name1 && e.name2 == name2;
    }));
}

int AnalyticsRecorder::initializeCount() const {
    return static_cast<int>(
        std::count_if(events_.begin(), events_.end(), [](const Event& e) { return e.initialize; }));
}

}  // namespace platform
