// A timed list of input events (JSON) played into a world, for headless runs and tests:
//
//     [{"at": 0.5, "key": "M"}, {"at": 1.0, "key_down": "E"}, {"after": 0.2, "key_up": "E"},
//      {"at": 2.0, "pointer_down": [100, 200]}, {"at": 2.5, "pointer_up": [100, 200]}]
//
// Each event has a time, "at" (seconds of game time) or "after" (seconds after the previous event
// finished), at most a day (kMaxSeconds), and one action. The script keeps its own clock: an
// instant event finishes at its own time, not at the frame it ran in, so "after" steps shorter
// than a frame add up exactly; every event due by a frame runs before that frame. Events play in
// list order: an event never fires before the one before it. Built-in actions: "key" (press and
// release in one frame), "key_down", "key_up", "pointer_down", "pointer_move", "pointer_up" (screen
// pixels from the top-left). Other actions, such as ones that take time to finish, are added with
// RegisterAction.
#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/base/Status.h"

namespace platform {

class World;

class InputScript {
  public:
    // Returns true once the action is over; an empty function means it is over at once.
    using Finished = std::function<bool()>;
    struct ActionType {
        using Validate = std::function<std::string(const nlohmann::json& value)>;
        using Start = std::function<Finished(const nlohmann::json& value, World& world)>;
        using Check = std::function<std::string(const nlohmann::json& value, const World& world)>;

        ActionType() = default;
        ActionType(Validate validate, Start start, Check check = {})
            : validate(std::move(validate)), start(std::move(start)), check(std::move(check)) {}

        // An empty string if the action's value is well-formed, else the reason.
        Validate validate;
        Start start;
        // Optional: an empty string if the value fits the loaded world (an object path that
        // finds an object), else the reason.
        Check check;
    };

    // The latest time an event may name, and the longest "after".
    static constexpr double kMaxSeconds = 86400.0;

    // Adds an action kind for every script parsed from now on.
    static void RegisterAction(const std::string& key, ActionType type);

    // Reads and checks a script; errors name the file and the event's index.
    static Status Load(const std::string& path, InputScript& out);
    static Status Parse(const nlohmann::json& script, const std::string& file, InputScript& out);

    // Checks every event against the world once its level is loaded (such as an object path
    // that names nothing); errors name the file and the event's index.
    Status Check(const World& world) const;

    // Fires the events that are due at the world's current game time; call before each frame.
    void Update(World& world);
    // Every event has fired and finished.
    bool Done() const { return next_ >= events_.size() && !running_; }
    // Game time at which the last event finished (valid once Done()).
    double finishedAt() const { return finishedAt_; }
    std::size_t size() const { return events_.size(); }

  private:
    struct Event {
        bool relative = false;  // "after" rather than "at"
        double time = 0.0;
        std::string action;
        nlohmann::json value;
    };

    static std::map<std::string, ActionType>& Actions();

    std::string file_;
    std::vector<Event> events_;
    std::size_t next_ = 0;
    Finished running_;
    double finishedAt_ = 0.0;
};

}  // namespace platform
