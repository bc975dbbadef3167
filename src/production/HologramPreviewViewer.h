// Ghost devices in the empty places of a shelf: one ghost device item per place, showing the
// kind sold, shown exactly for the places without a device. Follows the shelf's (HangerMachine)
// kind, capacity and count; the ghosts are Clothes items that keep their own material.
#pragma once

#include <vector>

#include "items/ClothesType.h"
#include "platform/base/Event.h"
#include "platform/scene/Component.h"

namespace platform {
class GameObject;
}  // namespace platform

namespace gf {

class Clothes;
class HangerMachine;

class HologramPreviewViewer : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_machine", &HologramPreviewViewer::_machine, platform::Required());
        f("_clothesPreviews", &HologramPreviewViewer::_clothesPreviews);
    }

    void Start() override;
    void OnDestroy() override;

  private:
    void SetClothesType(ClothesType type);
    void SetMaxCount(int count);
    void SetCurrentCount(int count);

    // Scene configuration: a ghost per place, at least as many as the largest capacity.
    HangerMachine* _machine = nullptr;
    std::vector<Clothes*> _clothesPreviews;

    // State.
    std::vector<platform::GameObject*> _clothesObjects;
    int _currentCount = 0;
    int _maxCount = 0;
    platform::EventToken _typeToken = 0;
    platform::EventToken _maxCountToken = 0;
    platform::EventToken _countToken = 0;
};

}  // namespace gf
