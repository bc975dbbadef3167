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
    struct Resource {
        ResourceFlow flow = ResourceFlow::Source;
        std::string currency;
        int amount = 0;
        std::string itemType;
        std::string itemId;
    };

    Status Initialize() override;
    Status ProgressionEvent(ProgressionStatus status, const std::string& name1,
                            const std::string& name2 = "") override;
    Status ResourceEvent(ResourceFlow flow, const std::string& currency, int amount,
                         const std::string& itemType, const std::string& itemId) override;

    const std::vector<Event>& events() const { return events_; }
    const std::vector<Resource>& resources() const { return resources_; }
    // The sum of the amounts of `currency` that went `flow`.
    long long Total(ResourceFlow flow, std::string_view currency) const;
    // How many progression events match exactly.
    int Count(ProgressionStatus status, std::string_view name1, std::string_view name2 = "") const;
    int initializeCount() const;
    void Clear() {
        events_.clear();
        resources_.clear();
    }

  private:
    std::vector<Event> events_;
    std::vector<Resource> resources_;
};

}  // namespace platform
