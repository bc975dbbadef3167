#include "platform/store/PrefsFolder.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

namespace platform {

std::string PrefsFolder::DefaultDataDir() {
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
