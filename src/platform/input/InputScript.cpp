/*
 * Reads a JSON list of timed events and plays it into a world's input. Parse checks each event
 * against the action table and stores it, Check tests the values against a loaded world where an
 * action asks for it, and Update fires what is due, one event after another. An action that takes
 * time leaves a function in running_, and nothing after it fires until that function returns true.
 * Actions must be registered before a script that names them is parsed.
 */
#include "platform/input/InputScript.h"

#include "platform/app/World.h"
#include "platform/base/JsonFile.h"
#include "platform/input/Input.h"

namespace platform {
namespace {

std::string ValidateKey(const nlohmann::json& v) {
    if (!v.is_string() || !Input::KeyFromName(v.get<std::string>())) {
        return "expected a key name such as \"M\", \"Space\" or \"F1\"";
    }
    return {};
}

std::string ValidatePoint(const nlohmann::json& v) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
        return "expected [x, y] in screen pixels";
    }
    return {};
}

Vec2 Point(const nlohmann::json& v) {
    return Vec2(v[0].get<float>(), v[1].get<float>());
}
// Dereferences without a test, so the value must have passed ValidateKey; Parse sees to that
// before storing an event.
Key KeyOf(const nlohmann::json& v) {
    return *Input::KeyFromName(v.get<std::string>());
}

using Finished = InputScript::Finished;

std::map<std::string, InputScript::ActionType> BuiltInActions() {
    std::map<std::string, InputScript::ActionType> a;
    // Both calls land in one frame: Input keeps the pressed and released flags until the frame
    // ends, while the key no longer counts as held when game code reads it.
    a["key"] = {ValidateKey, [](const nlohmann::json& v, World& w) {
                    w.input().KeyDown(KeyOf(v));
                    w.input().KeyUp(KeyOf(v));
                    return Finished();
                }};
    a["key_down"] = {ValidateKey, [](const nlohmann::json& v, World& w) {
                         w.input().KeyDown(KeyOf(v));
                         return Finished();
                     }};
    a["key_up"] = {ValidateKey, [](const nlohmann::json& v, World& w) {
                       w.input().KeyUp(KeyOf(v));
                       return Finished();
                   }};
    a["pointer_down"] = {ValidatePoint, [](const nlohmann::json& v, World& w) {
                             w.input().PointerDown(Point(v));
                             return Finished();
                         }};
    a["pointer_move"] = {ValidatePoint, [](const nlohmann::json& v, World& w) {
                             w.input().PointerMove(Point(v));
                             return Finished();
                         }};
    a["pointer_up"] = {ValidatePoint, [](const nlohmann::json& v, World& w) {
                           w.input().PointerUp(Point(v));
                           return Finished();
                       }};
    return a;
}

}  // namespace

// Built on first use, so a RegisterAction call made during static initialisation still finds the
// built-in actions in place.
std::map<std::string, InputScript::ActionType>& InputScript::Actions() {
    static std::map<std::string, ActionType> actions = BuiltInActions();
    return actions;
}

// Registering a key that exists replaces its action, built-in ones included.
void InputScript::RegisterAction(const std::string& key, ActionType type) {
    Actions()[key] = std::move(type);
}

Status InputScript::Load(const std::string& path, InputScript& out) {
    nlohmann::json script;
    if (Status read = JsonFile::Read(path, /*allowComments=*/false, script); !read)
        return read;
    return Parse(script, path, out);
}

Status InputScript::Parse(const nlohmann::json& script, const std::string& file, InputScript& out) {
    if (!script.is_array())
        return Status::Error(file + ": expected a list of input events");
    // Events gather in a local list and out is written after the last check, so a failed parse
    // leaves out as it was.
    std::vector<Event> events;
    for (std::size_t i = 0; i < script.size(); ++i) {
        const nlohmann::json& e = script[i];
        const std::string where = file + ": event " + std::to_string(i) + ": ";
        if (!e.is_object())
            return Status::Error(where + "expected an object");
        Event event;
        // Counted rather than flagged, so {"at": 1, "after": 2} gives times 2 and is refused, as
        // is an event with neither.
        int times = 0;
        int actions = 0;
        for (const auto& [key, value] : e.items()) {
            if (key == "at" || key == "after") {
                if (!value.is_number() || value.get<double>() < 0.0 ||
                    value.get<double>() > kMaxSeconds) {
                    return Status::Error(where + "\"" + key + "\": expected seconds (0 to 86400)");
                }
                event.relative = key == "after";
                event.time = value.get<double>();
                ++times;
                continue;
            }
            auto action = Actions().find(key);
            if (action == Actions().end()) {
                return Status::Error(where + "unknown action \"" + key + "\"");
            }
            if (std::string reason = action->second.validate(value); !reason.empty()) {
                return Status::Error(where + "\"" + key + "\": " + reason);
            }
            event.action = key;
            event.value = value;
            ++actions;
        }
        if (times != 1)
            return Status::Error(where + "needs exactly one of \"at\" or \"after\"");
        if (actions != 1)
            return Status::Error(where + "needs exactly one action");
        events.push_back(std::move(event));
    }
    // Also resets playback, so an InputScript that has run can be loaded again.
    out.file_ = file;
    out.events_ = std::move(events);
    out.next_ = 0;
    out.running_ = nullptr;
    out.finishedAt_ = 0.0;
    return Status::Ok();
}

Status InputScript::Check(const World& world) const {
    for (std::size_t i = 0; i < events_.size(); ++i) {
        const Event& e = events_[i];
        const ActionType& type = Actions().at(e.action);
        if (!type.check)
            continue;
        if (std::string reason = type.check(e.value, world); !reason.empty()) {
            return Status::Error(file_ + ": event " + std::to_string(i) + ": \"" + e.action +
                                 "\": " + reason);
        }
    }
    return Status::Ok();
}

void InputScript::Update(World& world) {
    const double now = world.time().time();
    while (true) {
        if (running_) {
            if (!running_())
                return;
            // A long action finishes at the time of the frame that noticed it, as its exact end is
            // unknown; an instant one finishes at its due time.
            running_ = nullptr;
            finishedAt_ = now;
        }
        if (next_ >= events_.size())
            return;
        const Event& e = events_[next_];
        // With the last event finished at 1.0 and two steps of "after": 0.005, the due times are
        // 1.005 and 1.010, so both fire in a frame at 1.016.
        const double due = e.relative ? finishedAt_ + e.time : e.time;
        // The small margin absorbs rounding, since game time is a sum of frame deltas.
        if (due > now + 1e-9)
            return;
        ++next_;
        // The loop polls a returned function right away, so an action already over does not hold
        // the script until the next frame.
        running_ = Actions().at(e.action).start(e.value, world);
        if (!running_)
            finishedAt_ = due;
    }
}

}  // namespace platform
