// Places its object's interface rectangle by the object's transform instead of by anchors: the
// rectangle keeps the size its UiRect lays out, times the transform's local scale in x and y (a
// press can swell or shrink it), and is centred on the world position, read as screen
// pixels from the lower-left corner (x right, y up; z is ignored), and the object's picture turns
// with the rotation. UiRect asks it where the rectangle goes, UiDrawList which way the picture
// turns; whoever moves the transform (a screen-edge arrow, say) steers it.
#pragma once

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiRect.h"

namespace platform {

class UiPivot final : public Component {
  public:
    // `laidOut` (the rectangle by anchors and offsets) moved to be centred on the pivot.
    platform::ScreenRect Place(const platform::ScreenRect& laidOut) const;
    // The unit direction, in screen pixels from the top-left (y down), that the picture's +x turns
    // to: the transform's forward axis on the screen plane, or its right axis while forward points
    // out of the screen (an unturned object, or one turned about z only).
    Vec2 Direction() const;
};

}  // namespace platform
