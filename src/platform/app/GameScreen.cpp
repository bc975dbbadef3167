/*
 * Loads the window module on demand, finds its entry point by name and passes on the screen that
 * it creates. The entry point stays in a static, so later calls go straight to it, while a failed
 * load leaves it null and is tried again.
 */
#include "platform/app/GameScreen.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace platform {

GameScreen::~GameScreen() = default;

std::unique_ptr<GameScreen> GameScreen::Open(const GameWindowConfig& config, std::string& error,
                                             std::string& warning) {
    // Loaded on the first window and never unloaded: its code runs every screen's destructor.
    static OpenFunction open = nullptr;
    if (open == nullptr) {
        std::error_code failed;
        const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
        // Without the executable's path, the bare file name leaves the search to the dynamic
        // linker.
        const std::string module =
            failed ? std::string(kModuleFile) : (self.parent_path() / kModuleFile).string();
        void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            const char* reason = dlerror();
            error = "cannot load the window module " + module + ": " + (reason ? reason : "?");
            return nullptr;
        }
        open = reinterpret_cast<OpenFunction>(dlsym(handle, kOpenSymbol));
        if (open == nullptr) {
            error = "the window module " + module + " has no " + kOpenSymbol;
            return nullptr;
        }
    }
    // A null from the module becomes an empty pointer.
    return std::unique_ptr<GameScreen>(open(config, error, warning));
}

}  // namespace platform
