#include "progression/PadFillFrame.h"

#include <algorithm>

#include "platform/base/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "progression/MachineActivator2.h"

namespace gf {
namespace {

// How quickly the frame catches up with a payment: the share of the gap closed per second.
constexpr float kCatchUpRate = 8.0f;

}  // namespace

float PadFillFrame::Paid() const {
    const int cost = _activator->Cost();
    if (cost <= 0)
        return 1.0f;
    return std::clamp(static_cast<float>(_activator->CurrentSum()) / static_cast<float>(cost), 0.0f,
                      1.0f);
}

void PadFillFrame::Start() {
    // A pad loaded part paid shows its share at once.
    _shown = Paid();
    Layout();
}

void PadFillFrame::Update() {
    const float paid = Paid();
    if (_shown == paid)
        return;
    const float step = std::min(1.0f, kCatchUpRate * time().deltaTime());
    _shown += (paid - _shown) * step;
    if (std::abs(paid - _shown) < 0.002f)
        _shown = paid;
    Layout();
}

void PadFillFrame::Layout() {
    const float h = _side * 0.5f;
    // Clockwise seen from above, starting at the front-left corner.
    const platform::Vec3 corners[5] = {{-h, _height * 0.5f, -h},
                                       {-h, _height * 0.5f, h},
                                       {h, _height * 0.5f, h},
                                       {h, _height * 0.5f, -h},
                                       {-h, _height * 0.5f, -h}};
    const float filled = _shown * 4.0f;
    for (std::size_t i = 0; i < _edges.size() && i < 4; ++i) {
        platform::GameObject* edge = _edges[i];
        if (edge == nullptr)
            continue;
        const float share = std::clamp(filled - static_cast<float>(i), 0.0f, 1.0f);
        edge->SetActive(share > 0.0f);
        if (share <= 0.0f)
            continue;
        const platform::Vec3 from = corners[i], to = corners[i + 1];
        const platform::Vec3 along = to - from;
        platform::Transform& t = edge->transform();
        t.SetLocalPosition(from + along * (share * 0.5f));
        const float length = _side * share + _thickness;  // the bars overlap at the corners
        const bool acrossX = std::abs(along.x) > std::abs(along.z);
        t.SetLocalScale(acrossX ? platform::Vec3(length, _height, _thickness)
                                : platform::Vec3(_thickness, _height, length));
    }
}

GF_REGISTER_COMPONENT(PadFillFrame);

}  // namespace gf
