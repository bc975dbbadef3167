// The frame round a paying pad that fills as coins go in: four thin bars along the pad's edges
// grow one after the other, clockwise from the front-left corner, until the paid share of the
// price (MachineActivator2) has gone round; the share shown eases towards the paid one. The bars
// are the frame's children given in `_edges`, laid out here in the frame's local space.
#pragma once

#include <vector>

#include "platform/scene/Component.h"

namespace platform {
class GameObject;
}

namespace gf {

class MachineActivator2;

class PadFillFrame : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_activator", &PadFillFrame::_activator, platform::Required());
        f("_edges", &PadFillFrame::_edges);
        f("_side", &PadFillFrame::_side);
        f("_thickness", &PadFillFrame::_thickness);
        f("_height", &PadFillFrame::_height);
    }

    void Start() override;
    void Update() override;

    // The share of the frame drawn now, 0 … 1.
    float Shown() const { return _shown; }
    // The paid share of the price, 0 … 1 (1 for a free one).
    float Paid() const;

  private:
    void Layout();

    // Scene configuration.
    MachineActivator2* _activator = nullptr;
    std::vector<platform::GameObject*> _edges;  // four bars
    float _side = 1.6f;
    float _thickness = 0.12f;
    float _height = 0.04f;

    // State.
    float _shown = 0.0f;
};

}  // namespace gf
