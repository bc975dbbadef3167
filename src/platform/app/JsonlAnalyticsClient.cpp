/*
 * Turns each analytics event into a JSON object, dumps it without indentation so that it fills a
 * single line, and hands that line to Append, the one place that touches the file. Append's Status
 * goes straight back to the caller. The ordered JSON type keeps the keys in the order they are
 * assigned, so reordering the assignments changes the lines written.
 */
#include "platform/app/JsonlAnalyticsClient.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "platform/base/Time.h"

namespace platform {
namespace {

// "2024-05-01T12:34:56.789Z".
std::string IsoUtc(std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    const auto ms = floor<milliseconds>(when.time_since_epoch()).count();
    // Rounds down before the epoch too, so the milliseconds stay within 0 to 999: ms = -1 gives
    // second -1 and millis 999, where plain division would give second 0 and millis -1.
    const auto secs = static_cast<std::time_t>(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
    const int millis = static_cast<int>(ms - static_cast<long long>(secs) * 1000);
    std::tm utc{};
    gmtime_r(&secs, &utc);
    char text[40];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    // Starts at n, over strftime's terminator, so the fraction joins the seconds.
    std::snprintf(text + n, sizeof text - n, ".%03dZ", millis);
    return text;
}

}  // namespace

JsonlAnalyticsClient::JsonlAnalyticsClient(const Time& time, std::string dataDir)
    : time_(time), path_(FilePath(dataDir)) {}

std::string JsonlAnalyticsClient::FilePath(const std::string& dataDir) {
    return dataDir + "/analytics.jsonl";
}

Status JsonlAnalyticsClient::Initialize() {
    nlohmann::ordered_json line;
    line["event"] = "initialize";
    line["time"] = IsoUtc(time_.Now());
    return Append(line.dump());
}

Status JsonlAnalyticsClient::ProgressionEvent(ProgressionStatus status, const std::string& name1,
                                              const std::string& name2) {
    nlohmann::ordered_json line;
    line["event"] = "progression";
    line["status"] = StatusName(status);
    line["progression"] = nlohmann::ordered_json::array({name1});
    // An empty name2 is left out, so the array then has one element.
    if (!name2.empty())
        line["progression"].push_back(name2);
    line["game_seconds"] = time_.time();
    line["time"] = IsoUtc(time_.Now());
    return Append(line.dump());
}

Status JsonlAnalyticsClient::ResourceEvent(ResourceFlow flow, const std::string& currency,
                                           int amount, const std::string& itemType,
                                           const std::string& itemId) {
    nlohmann::ordered_json line;
    line["event"] = "resource";
    line["flow"] = FlowName(flow);
    line["currency"] = currency;
    line["amount"] = amount;
    line["item_type"] = itemType;
    line["item_id"] = itemId;
    line["game_seconds"] = time_.time();
    line["time"] = IsoUtc(time_.Now());
    return Append(line.dump());
}

Status JsonlAnalyticsClient::Append(const std::string& line) {
    std::ofstream out(path_, std::ios::app);
    if (out)
        out << line << '\n';
    // Flushed before the last test because a buffered write may fail only when it reaches the
    // file; left to the destructor, that failure would go unseen.
    if (out)
        out.flush();
    if (out)
        return Status::Ok();
    Status error = Status::Error(path_ + ": cannot write analytics event");
    // The flag is not cleared after a later success, so stderr gets one message per client, while
    // the caller still gets an error for each failed event.
    if (!reported_) {
        reported_ = true;
        std::cerr << error.message() << " (further failures are not reported)\n";
    }
    return error;
}

}  // namespace platform
