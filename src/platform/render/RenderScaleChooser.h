// Picks the share of the screen's resolution the 3D pass is drawn at (SceneRenderer's render
// scale) from how long frames keep the renderer busy, the way mobile games pick a resolution: a
// window of frames whose median goes over the budget steps the scale down, one whose median would
// still fit well at the step above steps it back up. A GPU that keeps up stays at full resolution,
// and so does one where a step down did not make frames cheaper (a software rasteriser pays for
// the stretch about what it saves in pixels): that step is taken back and not tried again.
// Fed by GameWindow once a frame; plain arithmetic on the figures it is given.
#pragma once

#include <array>
#include <cstddef>

namespace platform {

class RenderScaleChooser {
  public:
    static constexpr std::array<float, 4> kScales = {1.0f, 0.85f, 0.75f, 0.67f};
    static constexpr int kWindow = 60;            // frames judged together
    static constexpr double kBudgetMs = 14.0;     // a 60 Hz frame with some room
    static constexpr double kStepUpShare = 0.75;  // of the budget, after stepping up
    static constexpr double kMinGain = 0.9;       // a step down must cut the median to this share

    // One frame's busy time in milliseconds.
    void AddFrame(double ms);
    float scale() const { return kScales[step_]; }
    // Whether a step down that did not pay has stopped further ones.
    bool held() const { return held_; }
    void Reset();

  private:
    std::array<double, kWindow> frames_{};
    int count_ = 0;
    std::size_t step_ = 0;
    bool trying_ = false;      // the last window stepped down; the next one judges it
    double beforeStep_ = 0.0;  // the median that made it step down
    bool held_ = false;
};

}  // namespace platform
