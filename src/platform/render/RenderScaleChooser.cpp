#include "platform/render/RenderScaleChooser.h"

#include <algorithm>

namespace platform {

void RenderScaleChooser::AddFrame(double ms) {
    frames_[static_cast<std::size_t>(count_++)] = ms;
    if (count_ < kWindow)
        return;
    count_ = 0;
    auto middle = frames_.begin() + kWindow / 2;
    std::nth_element(frames_.begin(), middle, frames_.end());
    const double median = *middle;
    if (trying_) {
        trying_ = false;
        if (median > beforeStep_ * kMinGain) {
            --step_;
            held_ = true;
            return;
        }
    }
    if (median > kBudgetMs && !held_ && step_ + 1 < kScales.size()) {
        beforeStep_ = median;
        trying_ = true;
        ++step_;
    } else if (median <= kBudgetMs && step_ > 0) {
        // The pixels, and with them the cost, grow with the square of the scale.
        const double up = kScales[step_ - 1] / kScales[step_];
        if (median * up * up < kBudgetMs * kStepUpShare)
            --step_;
    }
}

void RenderScaleChooser::Reset() {
    count_ = 0;
    step_ = 0;
    trying_ = false;
    beforeStep_ = 0.0;
    held_ = false;
}

}  // namespace platform
