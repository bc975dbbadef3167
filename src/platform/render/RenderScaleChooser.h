// Picks the share of the screen's resolution the 3D pass is drawn at (SceneRenderer's render
// scale) from how long frames keep the renderer busy, the way mobile games pick a resolution: a
// window of frames whose median goes over the budget steps the scale down, one whose median would
// still fit well at the step above steps it back up. A GPU that keeps up stays at full resolution.
// The stretch over the screen costs about the same at every scale below full (on a software
// rasteriser, as much as a few full-screen passes), so a step down may not make frames cheaper
// than the scale it left: the chooser then tries the next step down in its place, and if the
// last one does not pay either, goes back to the scale it left and tries no more. A step passed
// over that way is passed over on the way back up too.
// Fed by GameWindow once a frame; plain arithmetic on the figures it is given.
#pragma once

#include <array>
#include <cstddef>

namespace platform {

class RenderScaleChooser {
  public:
    // Half the size last: its stretch repeats each pixel two by two, which costs least.
    static constexpr std::array<float, 3> kScales = {1.0f, 0.75f, 0.5f};
    static constexpr int kWindow = 30;            // frames judged together (half a second)
    static constexpr double kBudgetMs = 10.0;     // of a 60 Hz frame, leaving room for its tail
    static constexpr double kStepUpShare = 0.75;  // of the budget, after stepping up
    static constexpr double kMinGain = 0.9;       // a step down must cut the median to this share

    // One frame's busy time in milliseconds.
    void AddFrame(double ms);
    float scale() const { return kScales[step_]; }
    // Whether a step down that did not pay has stopped further ones.
    bool held() const { return held_; }
    void Reset();

  private:
    // The first step below `step` not passed over; kScales.size() if there is none.
    std::size_t Below(std::size_t step) const;

    std::array<double, kWindow> frames_{};
    int count_ = 0;
    std::size_t step_ = 0;
    bool trying_ = false;      // the last window stepped down; the next one judges it
    std::size_t from_ = 0;     // the step it left
    double beforeStep_ = 0.0;  // the median that made it step down
    std::array<bool, kScales.size()> passed_{};  // steps down that did not pay
    bool held_ = false;
};

}  // namespace platform
