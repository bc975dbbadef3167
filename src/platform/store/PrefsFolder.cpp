#include "platform/store/PrefsFolder.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform {

std::string PrefsFolder::DefaultDataDir() {
    // SDL takes an empty XDG_DATA_HOME for the root of the file system; an empty value means unset
    // (the XDG rules), so the folder goes under the home folder.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (xdg != nullptr && *xdg == '\0') {
        if (home == nullptr || *home == '\0')
            return {};
        std::string dir = std::string(home) + "/.local/share/GadgetFactory/GadgetFactory";
        return EnsureDir(dir) ? dir : std::string();
    }
    // Works before SDL_Init.
    char* raw = SDL_GetPrefPath("GadgetFactory", "GadgetFactory");
    if (raw == nullptr) {
        return {};
    }
    std::string dir(raw);
    SDL_free(raw);
    while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) {
        dir.pop_back();
    }
    return dir;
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
