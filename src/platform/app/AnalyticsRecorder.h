// An analytics client that keeps the events in memory, for tests: the World's client until the app
// sets another. Game tests read it through
//     dynamic_cast<platform::AnalyticsRecorder&>(world.analytics())
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/app/AnalyticsClient.h"

namespace platform {

class AnalyticsRecorder final : public AnalyticsClient {
  public:
    struct Event {
        bool initialize = false;  // an Initialize(), else a progression event
        ProgressionStatus status = ProgressionStatus::Start;
        std::string name1;
        std::string name2;
    };

    Status Initialize() override;
    Status ProgressionEvent(ProgressionStatus status, const std::string& name1,
                            const std::string& name2 = "") override;

    const std::vector<Event>& events() const { return events_; }
    // How many progression events match exactly.
    int Count(ProgressionStatus status, std::string_view name1, std::string_view name2 = "") const;
    int initializeCount() const;
    void Clear() { events_.clear(); }

  private:
    std::vector<Event> events_;
};

}  // namespace platform
