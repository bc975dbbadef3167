// Analytics events appended to "<dataDir>/analytics.jsonl", one JSON object per line, as an
// offline queue a network transport can send later:
//     {"event": "initialize", "time": "2024-05-01T12:34:56.789Z"}
//     {"event": "progression", "status": "start", "progression": ["Level_1"],
//      "game_seconds": 0.0, "time": "..."}
//     {"event": "resource", "flow": "sink", "currency": "coins", "amount": 50,
//      "item_type": "machine", "item_id": "Room1WatchMachine", "game_seconds": 12.5, "time": "..."}
// Times are UTC wall-clock times from the world's Time (so tests can fix them); game_seconds is
// the game time of the event, which a run played faster than real time keeps apart. The file is
// opened in append mode for each event. A write that fails returns an error Status and is
// reported on stderr once; the game goes on.
#pragma once

#include <string>

#include "platform/app/AnalyticsClient.h"

namespace platform {

class Time;

class JsonlAnalyticsClient final : public AnalyticsClient {
  public:
    // dataDir must exist; it is not created.
    JsonlAnalyticsClient(const Time& time, std::string dataDir);

    static std::string FilePath(const std::string& dataDir);
    const std::string& path() const { return path_; }

    Status Initialize() override;
    Status ProgressionEvent(ProgressionStatus status, const std::string& name1,
                            const std::string& name2 = "") override;
    Status ResourceEvent(ResourceFlow flow, const std::string& currency, int amount,
                         const std::string& itemType, const std::string& itemId) override;

  private:
    Status Append(const std::string& line);

    const Time& time_;
    std::string path_;
    bool reported_ = false;  // a write error has been printed
};

}  // namespace platform
