// Analytics events appended to "<dataDir>/analytics.jsonl", one JSON object per line, as an
// offline queue a network transport can send later:
//     {"event": "initialize", "time": "2024-05-01T12:34:56.789Z"}
//     {"event": "progression", "status": "start", "progression": ["Level_1"], "time": "..."}
// Times are UTC wall-clock times from the world's Time (so tests can fix them). The file is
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

  private:
    Status Append(const std::string& line);

    const Time& time_;
    std::string path_;
    bool reported_ = false;  // a write error has been printed
};

}  // namespace platform
