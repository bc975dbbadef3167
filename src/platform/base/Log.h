// The game's log: the few fixed lines the game writes. Lines go to stdout when echo is on and are
// kept in memory when capture is on, so tests can read them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Log {
  public:
    void Line(std::string_view line);

    void SetEcho(bool echo) { echo_ = echo; }
    void SetCapture(bool capture) { capture_ = capture; }
    const std::vector<std::string>& Lines() const { return lines_; }
    // Number of captured lines equal to `line`.
    int Count(std::string_view line) const;
    void ClearLines() { lines_.clear(); }

  private:
    bool echo_ = false;
    bool capture_ = true;
    std::vector<std::string> lines_;
};

}  // namespace platform
