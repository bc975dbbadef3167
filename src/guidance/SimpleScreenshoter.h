// Saves a screenshot when the 1 key of the keyboard's top row goes down: the frame, as drawn, to
// Screenshots/<width>x<height>_<index>.png under the data folder, numbered on from the files of
// that size already there, so that nothing earlier is overwritten. Asks the world for the
// picture (World::RequestScreenshot); the window or the offscreen frame writes it.
#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace gf {

class SimpleScreenshoter : public platform::Component {
  public:
    static constexpr const char* FolderName = "Screenshots";

    void Update() override;

    // The path the next screenshot goes to; looks at the folder.
    std::string NextPath();

  private:
    // One past the highest index of a file of this size in the folder, or 0.
    int FirstFreeIndex(const std::string& folder, const std::string& prefix) const;

    int _index = 0;
};

}  // namespace gf
