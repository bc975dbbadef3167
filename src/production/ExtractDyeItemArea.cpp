/*
 * Moves components of the board's colour from a carrier to the DyeResource, one per cooldown, and
 * keeps the count label and the image current. Start copies colour, capacity and count, draws them
 * once and subscribes; each handler then updates its one copy and redraws everything through Show.
 * The trigger callback asks carriers for the same colour copy that Show draws.
 */
#include "production/ExtractDyeItemArea.h"

#include <string>

#include "items/Dye.h"
#include "items/IItemCollector.h"
#include "platform/base/Time.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "production/DyeResource.h"

namespace gf {

void ExtractDyeItemArea::Start() {
    // All three copies are filled before Show, which draws from them and does not ask the board.
    _color = _resource->Color();
    _maxResCount = _resource->MaxResourceCount();
    _resCount = _resource->ResourceCount();
    Show();
    _colorToken = _resource->ChangeColorEvent.Subscribe(this, &ExtractDyeItemArea::OnColorChanged);
    _countToken =
        _resource->ChangeResCountEvent.Subscribe(this, &ExtractDyeItemArea::OnResCountChanged);
    _maxCountToken = _resource->ChangeMaxResCountEvent.Subscribe(
        this, &ExtractDyeItemArea::OnMaxResCountChanged);
}

void ExtractDyeItemArea::OnDestroy() {
    _resource->ChangeColorEvent.Unsubscribe(_colorToken);
    _resource->ChangeResCountEvent.Unsubscribe(_countToken);
    _resource->ChangeMaxResCountEvent.Unsubscribe(_maxCountToken);
    _colorToken = _countToken = _maxCountToken = 0;
}

void ExtractDyeItemArea::Update() {
    if (_timer > 0.0f)
        _timer -= time().deltaTime();
}

void ExtractDyeItemArea::OnTriggerStay(platform::Collider& other) {
    // Fullness is tested before extraction, so a component leaves its carrier only when the board
    // reports room.
    if (_resource->IsFool() || _timer > 0.0f)
        return;
    IItemCollector* collector = other.GetComponentOnBody<IItemCollector>();
    Dye* dye = nullptr;
    if (collector == nullptr || !collector->TryExtractDye(dye, _color))
        return;
    _resource->AddRes(*dye);
    // Set, not added, so an overshoot below zero is not carried over. A cooldown of 0.2 at frame
    // times of 0.06 runs 0.14, 0.08, 0.02, -0.04 and so ends in the fourth frame.
    _timer = _extractItemCollDown;
}

void ExtractDyeItemArea::Show() {
    // A colour the level gives no tint for is shown untinted.
    const std::size_t index = static_cast<std::size_t>(ColorIndex(_color));
    // With three entries in _colorsSet, index 2 takes the last tint and index 3 gets the fallback.
    const platform::Vec4 color =
        index < _colorsSet.size() ? _colorsSet[index] : platform::Vec4(1.0f);
    _textField->SetText(std::to_string(_resCount) + "/" + std::to_string(_maxResCount));
    _textField->SetColor(color);
    _image->SetColor(color);
}

void ExtractDyeItemArea::OnColorChanged(ColorType color) {
    _color = color;
    Show();
}

void ExtractDyeItemArea::OnResCountChanged(int count) {
    _resCount = count;
    Show();
}

void ExtractDyeItemArea::OnMaxResCountChanged(int count) {
    _maxResCount = count;
    Show();
}

GF_REGISTER_COMPONENT(ExtractDyeItemArea);

}  // namespace gf
