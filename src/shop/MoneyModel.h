// A note model of a money heap: turns its model about the vertical axis by a random angle on its
// first frame, so that heaps do not look regular. Talks to nothing else.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace gf {

class MoneyModel : public platform::Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("_isRandomYRotate", &MoneyModel::_isRandomYRotate);
        f("_minRot", &MoneyModel::_minRot);
        f("_maxRot", &MoneyModel::_maxRot);
        f("_rotatedObj", &MoneyModel::_rotatedObj);
    }

    void Start() override;

  private:
    bool _isRandomYRotate = false;
    // Degrees.
    float _minRot = 0.0f;
    float _maxRot = 0.0f;
    platform::GameObject* _rotatedObj = nullptr;
};

}  // namespace gf
