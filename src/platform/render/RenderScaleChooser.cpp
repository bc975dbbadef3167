/*
 * Picks a step in kScales from the median of each full window of frame times. Over budget it tries
 * a later step and keeps it only if the median falls enough; steps that fail are skipped until
 * Reset. When none is left it returns to from_ and stops trying. Within budget it moves back
 * towards step 0 if the predicted cost fits.
 */
#include "platform/render/RenderScaleChooser.h"

#include <algorithm>

namespace platform {

void RenderScaleChooser::AddFrame(double ms) {
    frames_[static_cast<std::size_t>(count_++)] = ms;
    if (count_ < kWindow)
        return;
    count_ = 0;
    auto middle = frames_.begin() + kWindow / 2;
    // This reorders frames_, which does no harm because the next window overwrites every entry.
    std::nth_element(frames_.begin(), middle, frames_.end());
    const double median = *middle;
    if (trying_) {
        if (median > beforeStep_ * kMinGain) {
            passed_[step_] = true;
            // beforeStep_ stays unchanged, so the next candidate is judged against the same
            // starting median.
            if (const std::size_t below = Below(step_); below < kScales.size()) {
                step_ = below;
            } else {
                step_ = from_;
                trying_ = false;
                held_ = true;
            }
            return;
        }
        trying_ = false;
    }
    if (const std::size_t below = Below(step_);
        median > kBudgetMs && !held_ && below < kScales.size()) {
        from_ = step_;
        beforeStep_ = median;
        trying_ = true;
        step_ = below;
    } else if (median <= kBudgetMs && step_ > 0) {
        std::size_t up = step_ - 1;
        while (up > 0 && passed_[up])
            --up;
        // The pixels, and with them the cost, grow with the square of the scale.
        const double grow = kScales[up] / kScales[step_];
        // With a scale ratio of 1.25, a 10 ms median is predicted to become about 15.6 ms.
        if (median * grow * grow < kBudgetMs * kStepUpShare)
            step_ = up;
    }
}

std::size_t RenderScaleChooser::Below(std::size_t step) const {
    std::size_t below = step + 1;
    while (below < kScales.size() && passed_[below])
        ++below;
    return below;
}

void RenderScaleChooser::Reset() {
    *this = RenderScaleChooser();
}

}  // namespace platform
