/*
 * Turns down and up calls into a held state plus one-frame edge flags for the pointer and each
 * key. An edge is raised only when the held state changes, so a press and a release inside one
 * frame both stay visible until EndFrame. Key names come from one table indexed by the enum.
 */
#include "platform/input/Input.h"

#include <cctype>
#include <string>

namespace platform {
namespace {

// In the order of the Key enum, since a name's index is cast to its key and back; a new key goes
// in the same place in both.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kKeyNames = {
    "A",  "B",    "C",    "D",     "E",     "F",     "G",      "H",   "I",         "J",  "K",  "L",
    "M",  "N",    "O",    "P",     "Q",     "R",     "S",      "T",   "U",         "V",  "W",  "X",
    "Y",  "Z",    "0",    "1",     "2",     "3",     "4",      "5",   "6",         "7",  "8",  "9",
    "Up", "Down", "Left", "Right", "Space", "Enter", "Escape", "Tab", "Backspace", "F1", "F11"};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The casts matter: std::tolower is undefined for negative char values.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

std::optional<Key> Input::KeyFromName(std::string_view name) {
    for (std::size_t i = 0; i < kKeyNames.size(); ++i) {
        if (EqualsIgnoreCase(kKeyNames[i], name))
            return static_cast<Key>(i);
    }
    return std::nullopt;
}

// Key::Count is not a key and would index past the table.
std::string_view Input::KeyName(Key key) {
    return kKeyNames[Index(key)];
}

void Input::PointerDown(Vec2 position) {
    pointerPosition_ = position;
    if (!pointerHeld_)
        pointerDown_ = true;
    pointerHeld_ = true;
}

void Input::PointerMove(Vec2 position) {
    pointerPosition_ = position;
}

void Input::PointerUp(Vec2 position) {
    pointerPosition_ = position;
    if (pointerHeld_)
        pointerUp_ = true;
    pointerHeld_ = false;
}

void Input::KeyDown(Key key) {
    KeyState& k = keys_[Index(key)];
    if (!k.held)
        k.pressed = true;
    k.held = true;
}

void Input::KeyUp(Key key) {
    KeyState& k = keys_[Index(key)];
    if (k.held)
        k.released = true;
    k.held = false;
}

void Input::EndFrame() {
    pointerDown_ = false;
    pointerUp_ = false;
    for (KeyState& k : keys_) {
        k.pressed = false;
        k.released = false;
    }
}

}  // namespace platform
