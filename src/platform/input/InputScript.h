// A timed list of input events (JSON) played into a world, for headless runs and tests:
//
//     [{"at": 0.5, "key": "M"}, {"at": 1.0, "key_down": "E"}, {"after": 0.2, "key_up": "E"},
//      {"at": 2.0, "pointer_down": [100, 200]}, {"at": 2.5, "pointer_up": [100, 200]}]
//
// Each event has a time, "at" (seconds of game time) or "after" (seconds after the previous event
// finished), and one action. Events play in list order: an event never fires before the one
// before it. Built-in actions: "key" (press and release in one frame), "key_down", "key_up",
// "pointer_down", "pointer_move", "pointer_up" (screen pixels from the top-left). Other actions,
// such as ones that take time to finish, are added with RegisterAction.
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
        // An empty string if the action's value is well-formed, else the reason.
        std::function<std::string(const nlohmann::json& value)> validate;
        std::function<Finished(const nlohmann::json& value, World& world)> start;
    };

    // Adds an action kind for every script parsed from now on.
    static void RegisterAction(const std::string& key, ActionType type);

    // Reads and checks a script; errors name the file and the event's index.
    static Status Load(const std::string& path, InputScript& out);
    static Status Parse(const nlohmann::json& script, const std::string& file, InputScript& out);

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

    std::vector<Event> events_;
    std::size_t next_ = 0;
    Finished running_;
    double finishedAt_ = 0.0;
};

}  // namespace platform
