// What every tutorial tells the run report: a short word for where it stands ("waiting",
// "step 3", "started", "done", ...).
#pragma once

#include <string>

namespace gf {

class ITutor {
  public:
    virtual ~ITutor() = default;
    virtual std::string State() const = 0;
};

}  // namespace gf
