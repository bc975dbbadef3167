// Marks the root of a level and names it; LevelsManager exposes the current one.
#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace gf {

class Level : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_name", &Level::_name);
    }

    const std::string& GetName() const { return _name; }

  private:
    std::string _name;
};

}  // namespace gf
