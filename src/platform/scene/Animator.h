// The animation state of an object as game code drives it: named bool, integer and float
// parameters and triggers, which the renderer's animation set (`controller`) will read. Tests read
// them back to see what the game asked for. Parameters that were never set read as false / 0.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/scene/Component.h"

namespace platform {

class Animator final : public Component {
  public:
    template <class F>
    static void Fields(F& f) {
        f("controller", &Animator::controller_);
    }

    // The name of the animation set the renderer plays.
    const std::string& controller() const { return controller_; }
    void SetController(std::string controller) { controller_ = std::move(controller); }

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;

    // Fires a trigger: it stays pending until reset or consumed.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    // Whether the trigger was pending, clearing it (for the renderer).
    bool ConsumeTrigger(std::string_view name);
    // How many times SetTrigger fired it.
    int TriggerCount(std::string_view name) const;

  private:
    struct Trigger {
        bool pending = false;
        int count = 0;
    };
    template <class V>
    using Table = std::map<std::string, V, std::less<>>;

    std::string controller_;
    Table<bool> bools_;
    Table<int> ints_;
    Table<float> floats_;
    Table<Trigger> triggers_;
};

}  // namespace platform
