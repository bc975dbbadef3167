#include "platform/app/AnalyticsRecorder.h"

#include <algorithm>

namespace platform {

Status AnalyticsRecorder::Initialize() {
    events_.push_back(Event{true, ProgressionStatus::Start, {}, {}});
    return Status::Ok();
}

Status AnalyticsRecorder::ProgressionEvent(ProgressionStatus status, const std::string& name1,
                                           const std::string& name2) {
    events_.push_back(Event{false, status, name1, name2});
    return Status::Ok();
}

int AnalyticsRecorder::Count(ProgressionStatus status, std::string_view name1,
                             std::string_view name2) const {
    return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](const Event& e) {
        return !e.initialize && e.status == status && e.name1 == name1 && e.name2 == name2;
    }));
}

int AnalyticsRecorder::initializeCount() const {
    return static_cast<int>(
        std::count_if(events_.begin(), events_.end(), [](const Event& e) { return e.initialize; }));
}

}  // namespace platform
