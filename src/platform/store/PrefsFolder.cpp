#include "platform/store/PrefsFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform {

std::string PrefsFolder::DefaultDataDir() {
    // The folder SDL_GetPrefPath names on Linux, found without loading SDL (a headless run never
    // does): XDG_DATA_HOME, else ~/.local/share, then the organisation and the game.
    std::string base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        base = std::string(home) + "/.local/share";
    } else {
        return {};
    }
    while (base.size() > 1 && base.back() == '/') {
        base.pop_back();
    }
    return base + "/GadgetFactory/GadgetFactory";
}

Status PrefsFolder::EnsureDir(const std::string& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        return Status::Error("Cannot create folder " + dir + ": " + error.message());
    }
    if (!std::filesystem::is_directory(dir, error)) {
        return Status::Error("Cannot create folder " + dir + ": a file of that name is in the way");
    }
    return Status::Ok();
}

std::string PrefsFolder::StorePath(const std::string& dataDir) {
    return dataDir + "/prefs.sqlite";
}

}  // namespace platform
