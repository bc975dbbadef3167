/*
 * Echo and capture are independent, so one line may go to both; each echoed line is flushed before
 * Line returns.
 */
#include "platform/base/Log.h"

#include <algorithm>
#include <cstdio>

namespace platform {

void Log::Line(std::string_view line) {
    if (echo_) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    if (capture_)
        lines_.emplace_back(line);
}

int Log::Count(std::string_view line) const {
    return static_cast<int>(std::count(lines_.begin(), lines_.end(), line));
}

}  // namespace platform
