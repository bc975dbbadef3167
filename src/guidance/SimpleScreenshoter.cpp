/*
 * On a key press, builds a file name from the screen size and a running index and hands the path
 * to the world. The index is the larger of the component's own counter and the first number free
 * in the folder.
 */
#include "guidance/SimpleScreenshoter.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "platform/app/World.h"
#include "platform/input/Input.h"
#include "platform/scene/ComponentRegistry.h"

namespace gf {

void SimpleScreenshoter::Update() {
    if (!input().GetKeyDown(platform::Key::Num1))
        return;
    world().RequestScreenshot(NextPath());
    // Moves on at once, so a second request gets a new name even if the first picture is not in
    // the folder yet.
    ++_index;
}

std::string SimpleScreenshoter::NextPath() {
    const platform::Vec2 screen = world().screenSize();
    const std::string prefix = std::to_string(static_cast<int>(screen.x)) + "x" +
                               std::to_string(static_cast<int>(screen.y)) + "_";
    const std::filesystem::path folder = std::filesystem::path(world().dataFolder()) / FolderName;
    _index = std::max(_index, FirstFreeIndex(folder.string(), prefix));
    return (folder / (prefix + std::to_string(_index) + ".png")).string();
}

int SimpleScreenshoter::FirstFreeIndex(const std::string& folder, const std::string& prefix) const {
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error)
        return 0;  // no folder yet: nothing to number on from
    int next = 0;
    for (const std::filesystem::directory_entry& entry : it) {
        const std::string name = entry.path().filename().string();
        constexpr std::string_view suffix = ".png";
        // The length test demands at least one character between prefix and suffix, so
        // "1920x1080_.png" is skipped.
        if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) ||
            !name.ends_with(suffix))
            continue;
        const char* first = name.data() + prefix.size();
        const char* last = name.data() + name.size() - suffix.size();
        int number = 0;
        const auto [end, status] = std::from_chars(first, last, number);
        // The whole middle part must be a number: "12a" stops early and is ignored. INT32_MAX is
        // left out because adding one would overflow.
        if (status == std::errc() && end == last && number >= 0 && number < INT32_MAX)
            next = std::max(next, number + 1);
    }
    return next;
}

GF_REGISTER_COMPONENT(SimpleScreenshoter);

}  // namespace gf
